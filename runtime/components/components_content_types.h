#pragma once

namespace Vantrel::Runtime::Components {

// Declares the transform helper components for content files.
void RegisterComponentsContentTypes();

}  // namespace Vantrel::Runtime::Components
