/*
 * Loads prefab templates on demand and hands out the same object while it lives; a destroyed one
 * is read again on the next request. Template does the loading with an ObjectBuilder of its own,
 * Forget drops what was loaded, and FileOf searches the same map backwards.
 */
#include "engine/content/prefab_library.h"

#include "engine/content/object_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine::content {

GameObject* PrefabLibrary::Template(const std::string& prefabFile, ReadContext& ctx) {
    if (auto it = templates_.find(prefabFile); it != templates_.end() && it->second)
        return it->second.TryGet();
    if (!files_) {
        ctx.Problem("no content directory is set up for prefab '" + prefabFile + "'");
        return nullptr;
    }
    // Catches loops made through fields: if building a.json asks for b.json as a template and that
    // asks for a.json, the flag is still set. Each load has a fresh builder, whose own cycle check
    // can't see this.
    if (loading_[prefabFile]) {
        ctx.Problem("prefab '" + prefabFile + "' refers to itself");
        return nullptr;
    }
    loading_[prefabFile] = true;
    // A template is a small load of its own: its problems count for the file that wants it,
    // its references resolve inside it.
    std::vector<PendingReference> refs;
    ReadContext inner(ctx.file, ctx.problems, refs);
    inner.path = ctx.path;
    inner.prefabs = this;
    ObjectBuilder builder(*files_, inner);
    Scene* outer = engine_.SetBuildingScene(&engine_.assetScene());
    GameObject* root = nullptr;
    {
        HierarchyActivation::Suspension hold;
        root = builder.BuildPrefab(prefabFile, nullptr);
    }
    engine_.SetBuildingScene(outer);
    for (auto& problem : builder.Resolve(root ? std::vector<GameObject*>{root} : std::vector<GameObject*>{}))
        Log::Error("{}", problem.ToString());
    loading_[prefabFile] = false;
    // A failed load is not kept, so the next request tries the file again.
    if (root) templates_[prefabFile] = Ref<GameObject>(root);
    return root;
}

void PrefabLibrary::Forget() {
    // Taken out of the map first, so that nothing run by the destruction meets a half-cleared
    // templates_.
    auto templates = std::move(templates_);
    templates_.clear();
    for (auto& [file, ref] : templates)
        if (ref) HierarchyActivation::DestroyNow(*ref);
}

std::optional<std::string> PrefabLibrary::FileOf(const GameObject& object) const {
    for (auto& [file, ref] : templates_)
        if (ref.TryGet() == &object) return file;
    return std::nullopt;
}

}  // namespace engine::content
