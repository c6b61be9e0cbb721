/*
 * Keeps a name-to-material map and hands out shared pointers to its entries, so callers and the
 * library refer to the same objects. The built-in palette goes through Create like later
 * additions, under the same name checks. The static Materials functions fetch the current
 * context's library on every call and forward to it.
 */
#include "engine/render/materials.h"

#include <stdexcept>

#include "engine/core/errors.h"

namespace engine {

// Materials::Default() uses Get, so it would throw if the "Default" entry were dropped or renamed.
MaterialLibrary::MaterialLibrary(Engine&) {
    // A small palette so that scenes built in code look like something without content.
    Create("Default", Color::White());
    Create("Default-Particle", Color::White());
    Create("White", Color::White());
    Create("Black", Color::Black());
    Create("Red", {1, 0, 0, 1});
    Create("Green", {0, 1, 0, 1});
    Create("Blue", {0, 0, 1, 1});
    Create("Yellow", {1, 0.92f, 0.016f, 1});
    Create("Skin", {1, 0.8f, 0.68f, 1});
    Create("Shadow", {0, 0, 0, 0.5f});
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) const {
    auto found = Find(name);
    if (!found) throw NotFoundError("no material named '" + std::string(name) + "'");
    return found;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Create(std::string name, Color color) {
    if (name.empty()) throw std::invalid_argument("a material needs a name");
    // emplace leaves an existing entry in place, so without this check the caller would receive a
    // material the library doesn't hold.
    if (byName_.count(name)) throw std::invalid_argument("a material named '" + name + "' exists already");
    auto material = std::make_shared<Material>(name, color);
    // The name can be moved here because the material already took its own copy.
    byName_.emplace(std::move(name), material);
    return material;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    // Map order makes the result sorted by name, not by creation.
    for (auto& [name, material] : byName_) out.push_back(name);
    return out;
}

static MaterialLibrary& SharedMaterials() {
    return Engine::Current().GetSystem<MaterialLibrary>();
}

std::shared_ptr<Material> Materials::Get(std::string_view name) {
    return SharedMaterials().Get(name);
}
std::shared_ptr<Material> Materials::Find(std::string_view name) {
    return SharedMaterials().Find(name);
}
std::shared_ptr<Material> Materials::Create(std::string name, Color color) {
    return SharedMaterials().Create(std::move(name), color);
}

}  // namespace engine
