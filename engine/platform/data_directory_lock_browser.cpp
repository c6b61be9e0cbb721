#include <emscripten/emscripten.h>

#include <filesystem>

#include "engine/platform/data_directory_lock.h"

// The browser's form of the lock: the page asks for a Web Lock on the data directory before
// the game starts (web/page.js) and holds it while the page lives; a second tab of the same
// page finds it taken. Without a page (Node) nothing else can share the directory.
EM_JS(int, orbdance_data_directory_taken, (), {
    const storage = Module["orbdanceStorage"];
    return storage && storage.lock == "taken" ? 1 : 0;
});

namespace engine {

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path&) {
    if (orbdance_data_directory_taken()) {
        problem_ = "held by another tab of this page";
        return;
    }
    fd_ = 0;
}

DataDirectoryLock::~DataDirectoryLock() = default;

}  // namespace engine
