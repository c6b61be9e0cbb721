#pragma once
// The shared materials of one engine context, by name. A fresh context starts with the
// built-in palette below; content and game code add their own. Changing a shared
// material shows on every renderer that uses it without an instance of its own.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace engine {

class MaterialLibrary final : public EngineSystem {
public:
    explicit MaterialLibrary(Engine&);

    // NotFoundError naming the material when there is none.
    std::shared_ptr<Material> Get(std::string_view name) const;
    std::shared_ptr<Material> Find(std::string_view name) const;
    // std::invalid_argument for an empty name or one already taken.
    std::shared_ptr<Material> Create(std::string name, Color color = Color::White());
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> byName_;
};

// Static access to the current context's library, as game code expects.
class Materials {
public:
    static std::shared_ptr<Material> Get(std::string_view name);
    static std::shared_ptr<Material> Find(std::string_view name);
    static std::shared_ptr<Material> Create(std::string name, Color color = Color::White());
    // The material renderers without one are drawn with.
    static std::shared_ptr<Material> Default() { return Get("Default"); }
};

}  // namespace engine
