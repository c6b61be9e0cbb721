#pragma once
// Prefab templates referenced from fields, loaded once per engine context into the asset
// scene, where they are never created or updated; game code copies them with Instantiate.
#include <map>
#include <memory>
#include <string>

#include "engine/content/content_files.h"
#include "engine/content/read_context.h"
#include "engine/core/engine.h"

namespace engine::content {

class PrefabLibrary final : public EngineSystem, public PrefabSource {
public:
    explicit PrefabLibrary(Engine& engine) : engine_(engine) {}
    void SetFiles(const ContentFiles* files) { files_ = files; }

    GameObject* Template(const std::string& prefabFile, ReadContext& ctx) override;
    // Destroys every template, so that the next use reads its file again (content edited on
    // disk). Copies already made are not touched; components that kept a template lose it.
    void Forget();
    // The file a template was loaded from, for writing references back.
    std::optional<std::string> FileOf(const GameObject& object) const;

private:
    Engine& engine_;
    const ContentFiles* files_ = nullptr;
    std::map<std::string, Ref<GameObject>> templates_;
    std::map<std::string, bool> loading_;
};

}  // namespace engine::content
