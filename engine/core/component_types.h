#pragma once
// The one process-wide table of component types: their names (for content and dumps), how
// to make, find and copy them, how copies point their references into the copied tree, and
// (when content describes the type) its editor fields. Each type registers once, from its
// module's Register<Module>ContentTypes() (content::Register) or, for types content never
// names, with ComponentTypes::Register; a second registration throws std::logic_error.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_table.h"

namespace engine {

namespace content {
struct ComponentSchema;
}

struct CloneMap {
    std::unordered_map<const Object*, Object*> copies;

    // The copy of the referenced object when it was inside the copied tree; else unchanged.
    template <typename T>
    Ref<T> Remap(const Ref<T>& ref) const {
        auto it = copies.find(static_cast<const Object*>(ref.TryGet()));
        if (it == copies.end()) return ref;
        return Ref<T>(dynamic_cast<T*>(it->second));
    }
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // null if not default-constructible
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::function<Component*(GameObject&)> findOn;  // first component of this type (or derived)
    std::vector<std::function<void(Component&, const CloneMap&)>> remappers;
    // Methods without arguments that content may call (button clicks and the like).
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
    // The editor fields; null when content does not describe the type.
    std::shared_ptr<content::ComponentSchema> schema;
};

class ComponentTypes {
public:
    template <typename T>
    static ComponentTypeInfo& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentTypeInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        info.findOn = [](GameObject& g) -> Component* { return g.GetComponent<T>().TryGet(); };
        return table().Add(std::move(info));
    }
    // A reference field that copies should point into the copied tree.
    template <typename T, typename F>
    static void AddReferenceField(ComponentTypeInfo& info, Ref<F> T::*field) {
        info.remappers.push_back([field](Component& c, const CloneMap& map) {
            auto& self = static_cast<T&>(c);
            self.*field = map.Remap(self.*field);
        });
    }

    static const ComponentTypeInfo* Find(std::type_index type) { return table().Find(type); }
    static const ComponentTypeInfo* Find(std::string_view name) { return table().Find(name); }
    static std::vector<const ComponentTypeInfo*> All() { return table().All(); }

private:
    static TypeTable<ComponentTypeInfo>& table();
};

}  // namespace engine
