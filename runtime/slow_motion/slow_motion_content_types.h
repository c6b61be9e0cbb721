#pragma once

namespace Vantrel::Runtime::SlowMotion {

// Declares the slow-motion service and zone for content files.
void RegisterSlowMotionContentTypes();

}  // namespace Vantrel::Runtime::SlowMotion
