#pragma once

namespace engine {

// Declares the UI components' editor fields for content files.
void RegisterUiContentTypes();

}  // namespace engine
