#pragma once

namespace engine {

// Declares the virtual cameras, their noise and the brain for content files.
void RegisterCameraContentTypes();

}  // namespace engine
