#include "engine/platform/sdl/sanitizer_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

// The leak checker reads this at exit from whatever executable links the window driver.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libEGL.so\n"
           "leak:libGL.so\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n";
}
#endif

namespace engine {

void PrepareGraphicsForSanitizers() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool pinned = [] {
        // The software driver is unloaded whenever a display connection closes; pinning it
        // keeps its addresses known to the leak report.
        for (const char* library : {"libEGL.so.1", "libGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
            dlopen(library, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
#endif
}

}  // namespace engine
