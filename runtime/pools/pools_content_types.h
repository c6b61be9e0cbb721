#pragma once

namespace Vantrel::Runtime::Pools {

// Declares the component pool and the example pair for content files.
void RegisterPoolsContentTypes();

}  // namespace Vantrel::Runtime::Pools
