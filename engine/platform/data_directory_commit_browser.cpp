#include <emscripten/emscripten.h>

#include <filesystem>

#include "engine/platform/data_directory.h"

// The page mounted the data directory on IndexedDB and copies it there on request (web/page.js);
// without the page (the headless build under Node) there is nothing to copy to.
EM_JS(void, orbdance_commit_data_directory, (), {
    if (Module["orbdanceCommitStorage"]) Module["orbdanceCommitStorage"]();
});

namespace engine {

void CommitDataDirectory(const std::filesystem::path&) {
    orbdance_commit_data_directory();
}

}  // namespace engine
