/*
 * Builds scenes, prefabs and parts from content files, either into the running game or into a
 * scratch scene just to collect problems. Each entry point sets up a Run, lets an ObjectBuilder
 * create the objects while activation is suspended, and moves the recorded problems into a
 * LoadOutcome. The loading calls throw on errors but only log unresolved references, while the
 * checking calls return what they found and destroy the objects they built. The checks swap the
 * engine's building scene and put the previous one back after the build.
 */
#include "engine/content/scene_loader.h"

#include "engine/content/asset_library.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine::content {

namespace {

// `ctx` keeps references to the two lists, so they are declared before it, and a Run must stay
// where it was made: a copy's context would still write to the first one's lists.
struct Run {
    std::vector<ContentProblem> problems;
    std::vector<PendingReference> refs;
    ReadContext ctx;
    Run(const std::string& file) : ctx(file, problems, refs) {}
};

// The prefab library keeps the bare address of `files`, so the object must outlive later template
// loads or be replaced by another call.
PrefabLibrary& Library(const ContentFiles& files) {
    auto& lib = Engine::Current().GetSystem<PrefabLibrary>();
    lib.SetFiles(&files);
    // Asset fields of the scene's components load from the same directory.
    Engine::Current().GetSystem<AssetLibrary>().SetFiles(&files);
    return lib;
}

LoadOutcome BuildSceneFile(const ContentFiles& files, const std::string& sceneFile) {
    Run run(sceneFile);
    run.ctx.prefabs = &Library(files);
    LoadOutcome out;
    auto doc = files.Read(sceneFile, run.ctx);
    std::vector<GameObject*> roots;
    if (doc && ContentFiles::CheckHeader(*doc, "orbdance-scene", {"objects"}, run.ctx)) {
        ObjectBuilder builder(files, run.ctx);
        // Lives until the end of this block, so it still holds while Resolve points references at
        // their targets.
        HierarchyActivation::Suspension hold;
        if (doc->contains("objects")) {
            ReadContext::Segment seg(run.ctx, "objects");
            const auto& objects = (*doc)["objects"];
            if (!objects.is_array()) {
                run.ctx.Problem("expected a list of objects");
            } else {
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    ReadContext::Segment item(run.ctx, i);
                    // An include can add any number of roots, so BuildPart appends them itself;
                    // Build gives one object or null, and null is dropped. The path follows `i`,
                    // not the size of `roots`, so a problem in the second entry is reported under
                    // /objects/1 even if the first failed.
                    if (objects[i].is_object() && objects[i].contains("include"))
                        builder.BuildPart(objects[i], roots);
                    else if (GameObject* g = builder.Build(objects[i], nullptr))
                        roots.push_back(g);
                }
            }
        }
        // Waits until the whole list is built, because a reference may name an object that comes
        // later in it.
        out.unresolved = builder.Resolve(roots);
    }
    out.errors = std::move(run.problems);
    return out;
}

LoadOutcome BuildPrefabFile(const ContentFiles& files, const std::string& prefabFile, Transform* parent,
                            GameObject** rootOut) {
    Run run(prefabFile);
    run.ctx.prefabs = &Library(files);
    ObjectBuilder builder(files, run.ctx);
    GameObject* root;
    {
        HierarchyActivation::Suspension hold;
        root = builder.BuildPrefab(prefabFile, parent);
    }
    LoadOutcome out;
    // A failed build passes an empty list rather than a list holding a null pointer.
    out.unresolved = builder.Resolve(root ? std::vector<GameObject*>{root} : std::vector<GameObject*>{});
    out.errors = std::move(run.problems);
    if (rootOut) *rootOut = root;
    return out;
}

}  // namespace

void SceneLoader::LoadScene(const std::string& sceneFile) {
    LoadOutcome out = BuildSceneFile(files_, sceneFile);
    if (!out.errors.empty()) throw ContentError(std::move(out.errors));
    for (auto& p : out.unresolved) Log::Error("{}", p.ToString());
}

LoadOutcome SceneLoader::CheckScene(const std::string& sceneFile) {
    return CheckScene(sceneFile, {});
}

LoadOutcome SceneLoader::CheckScene(const std::string& sceneFile,
                                    const std::function<void(const Scene&)>& inspect) {
    // Built into a scene of its own that never starts, then thrown away.
    Engine& engine = Engine::Current();
    Scene scratch("validation", -1);
    Scene* outer = engine.SetBuildingScene(&scratch);
    LoadOutcome out = BuildSceneFile(files_, sceneFile);
    engine.SetBuildingScene(outer);
    // Unresolved references do not keep `inspect` from running; only errors do.
    if (inspect && out.errors.empty()) {
        try {
            inspect(scratch);
        } catch (...) {
            // The exception skips the cleanup below, so the scratch objects are destroyed here
            // before it travels on.
            for (auto& root : scratch.GetRootGameObjects()) DestroyImmediate(*root);
            throw;
        }
    }
    for (auto& root : scratch.GetRootGameObjects()) DestroyImmediate(*root);
    return out;
}

GameObject& SceneLoader::LoadPrefab(const std::string& prefabFile, Transform* parent) {
    GameObject* root = nullptr;
    LoadOutcome out = BuildPrefabFile(files_, prefabFile, parent, &root);
    // A root can exist alongside errors, since a bad field need not stop the build; it is
    // destroyed so that the caller never receives a half-read prefab.
    if (!out.errors.empty() || !root) {
        if (root) DestroyImmediate(*root);
        throw ContentError(std::move(out.errors));
    }
    for (auto& p : out.unresolved) Log::Error("{}", p.ToString());
    // Comes after the error check and after references are assigned. In a scene that is not loaded
    // yet, or under an inactive parent, the object is returned without being activated here.
    if (root->scene() && root->scene()->isLoaded() && root->activeInHierarchy())
        HierarchyActivation::Activate(*root);
    return *root;
}

LoadOutcome SceneLoader::CheckPrefab(const std::string& prefabFile) {
    Engine& engine = Engine::Current();
    Scene scratch("validation", -1);
    Scene* outer = engine.SetBuildingScene(&scratch);
    GameObject* root = nullptr;
    LoadOutcome out = BuildPrefabFile(files_, prefabFile, nullptr, &root);
    engine.SetBuildingScene(outer);
    // With no parent given, the prefab's root belongs to the scratch scene, so this loop finds it
    // without needing `root`.
    for (auto& r : scratch.GetRootGameObjects()) DestroyImmediate(*r);
    return out;
}

LoadOutcome SceneLoader::CheckPart(const std::string& partFile) {
    Engine& engine = Engine::Current();
    Scene scratch("validation", -1);
    Scene* outer = engine.SetBuildingScene(&scratch);
    Run run(partFile);
    run.ctx.prefabs = &Library(files_);
    {
        ObjectBuilder builder(files_, run.ctx);
        HierarchyActivation::Suspension hold;
        std::vector<GameObject*> roots;
        // Wrapping the file name in an include entry sends the part through the same path as one
        // listed in a scene. Resolve is not called, so waiting references are dropped with `run`
        // and `unresolved` stays empty.
        builder.BuildPart(nlohmann::json{{"include", partFile}}, roots);
    }
    engine.SetBuildingScene(outer);
    for (auto& r : scratch.GetRootGameObjects()) DestroyImmediate(*r);
    LoadOutcome out;
    out.errors = std::move(run.problems);
    return out;
}

}  // namespace engine::content
