// Feeds arbitrary bytes to the build list and project settings readers (the same bytes as
// both files: their keys differ, and the dictionary holds both). Bad settings must only
// ever become problems with file and path.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_project.h"
#include "engine/content/memory_content_files.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto files = std::make_shared<engine::content::MemoryContentFiles>();
    files->Set("build.json", text);
    files->Set("project.json", text);
    files->Set("scenes/a.json", R"({"format": "orbdance-scene", "version": 1, "objects": []})");
    std::vector<engine::content::ContentProblem> problems;
    const auto project = engine::content::ReadContentProject(files, problems);
    if (problems.empty()) {
        // What the game then relies on.
        if (project.scenes.empty()) __builtin_trap();
        const float step = project.settings.physicsStep;
        if (!(step >= engine::content::kMinimumPhysicsStep && step <= engine::content::kMaximumPhysicsStep))
            __builtin_trap();
    }
    for (const auto& p : problems) (void)p.ToString();
    return 0;
}
