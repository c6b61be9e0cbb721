#include "app/content_types.h"

#include <mutex>

namespace app {

void RegisterContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Modules add their registration calls here as their components become content.
    });
}

}  // namespace app
