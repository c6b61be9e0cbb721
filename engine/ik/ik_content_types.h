#pragma once

namespace engine {

// Declares the limb IK's editor fields for content files.
void RegisterIkContentTypes();

}  // namespace engine
