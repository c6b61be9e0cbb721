#pragma once

namespace Vantrel::Runtime {

// Declares the framework's components and data asset types for content files. Safe to call
// more than once.
void RegisterRuntimeContentTypes();

}  // namespace Vantrel::Runtime
