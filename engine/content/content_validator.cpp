/*
 * Collects the problems of a content directory into one list instead of stopping at the first. It
 * reads the project, then runs scenes, prefabs, parts and assets through the loader and the asset
 * library inside a private engine context. Unresolved references count as problems too, and
 * repeats are dropped at the end.
 */
#include "engine/content/content_validator.h"

#include <algorithm>

#include "engine/content/asset_library.h"
#include "engine/content/content_project.h"
#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"

namespace engine::content {

namespace {

// Content-relative paths of the *.json files below `sub`, sorted.
std::vector<std::string> ContentFilesUnder(const std::filesystem::path& contentDir, const char* sub) {
    std::vector<std::string> files;
    const auto dir = contentDir / sub;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (!e.is_directory() && e.path().extension() == ".json")
                files.push_back(e.path().lexically_relative(contentDir).generic_string());
    // Directory iteration has no set order; sorting gives the same report order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<ContentProblem> ValidateContent(const std::filesystem::path& contentDir) {
    std::vector<ContentProblem> problems;
    // Declared before the engine and the loader, so that the files they are given outlive both.
    ContentProject project = ReadContentProject(contentDir, problems);
    // A context of its own, so validation leaves nothing behind in a running game.
    Engine engine;
    SceneLoader loader(*project.files);
    auto take = [&](LoadOutcome out) {
        for (auto& p : out.errors) problems.push_back(std::move(p));
        for (auto& p : out.unresolved) problems.push_back(std::move(p));
    };
    for (const auto& scene : project.scenes) take(loader.CheckScene(scene.file));
    const auto prefabDir = contentDir / "prefabs";
    std::vector<std::string> prefabs;
    if (std::filesystem::is_directory(prefabDir))
        for (const auto& e : std::filesystem::recursive_directory_iterator(prefabDir))
            if (!e.is_directory() && e.path().extension() == ".json")
                prefabs.push_back(e.path().lexically_relative(contentDir).generic_string());
    std::sort(prefabs.begin(), prefabs.end());
    for (const auto& prefab : prefabs) take(loader.CheckPrefab(prefab));
    for (const auto& part : ContentFilesUnder(contentDir, "parts")) take(loader.CheckPart(part));
    auto& assets = engine.GetSystem<AssetLibrary>();
    // The library needs its file source before the first Check below.
    assets.SetFiles(project.files.get());
    for (const auto& asset : ContentFilesUnder(contentDir, "assets"))
        for (auto& p : assets.Check(asset)) problems.push_back(std::move(p));
    // The same prefab problem found through several users is one problem.
    std::vector<ContentProblem> unique;
    // Problems are equal when their printed lines are equal. The first one found stays, so the
    // order of discovery is kept.
    for (auto& p : problems)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const ContentProblem& u) { return u.ToString() == p.ToString(); }))
            unique.push_back(std::move(p));
    return unique;
}

}  // namespace engine::content
