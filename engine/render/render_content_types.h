#pragma once

namespace engine {

// Declares the camera and renderer components' editor fields for content files.
void RegisterRenderContentTypes();

}  // namespace engine
