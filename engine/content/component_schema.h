#pragma once
// The editor fields of each component type: how content sets them and how they are written
// back. They live on the type's one ComponentTypes entry. A type registers once, from its
// module's Register<Module>ContentTypes(), naming its fields:
//
//   Register<Slider>("Slider").Field("minValue", &Slider::minValue)
//       .Property("value", &Slider::value, &Slider::SetValue);
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/field_info.h"
#include "engine/core/component_types.h"

namespace engine::content {

using FieldInfo = FieldOf<Component>;

// The content side of a ComponentTypeInfo (it hangs off the entry's `schema`).
struct ComponentSchema {
    const ComponentTypeInfo* info = nullptr;
    std::vector<FieldInfo> fields;

    const std::string& name() const { return info->name; }
    const FieldInfo* Find(const std::string& field) const { return FindField(fields, field); }
};

// The component types content can name: the entries of ComponentTypes that have a schema.
class Schemas {
public:
    static const ComponentSchema* Find(const std::string& name);
    static const ComponentSchema* Find(std::type_index type);
    static std::vector<const ComponentSchema*> All();
};

// The component a reference names on its target: by exact type name, or a registered base.
Component* FindComponentByName(GameObject& target, const std::string& typeName);

template <typename T>
class Registration {
public:
    // std::logic_error when the type or the name is registered already.
    explicit Registration(std::string name) : info_(ComponentTypes::Register<T>(std::move(name))) {
        info_.schema = std::make_shared<ComponentSchema>();
        info_.schema->info = &info_;
        schema_ = info_.schema.get();
    }

    // The member may belong to a base class of T (a Graphic's colour on an Image).
    template <typename F, typename B>
    requires std::is_base_of_v<B, T> Registration& Field(std::string name, F B::*member) {
        PutField(schema_->fields, MemberField<Component, T>(std::move(name), member));
        AddRemapper<F>(member);
        return *this;
    }

    // A property with logic: read through the getter, set through the setter.
    template <typename V, typename Getter, typename Setter>
    Registration& Property(std::string name, Getter getter, Setter setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [setter](Component& c, const Json& j, ReadContext& ctx) {
            V value{};
            if (!FieldCodec<V>::Read(j, value, ctx)) return false;
            // A setter that refuses the value (a negative radius, say) is an authoring
            // mistake of this field, not a failure of the whole load.
            try {
                std::invoke(setter, static_cast<T&>(c), value);
            } catch (const std::exception& e) {
                ctx.Problem(e.what());
                return false;
            }
            return true;
        };
        f.write = [getter](const Component& c, WriteContext& ctx) {
            return FieldCodec<V>::Write(static_cast<V>(std::invoke(getter, static_cast<const T&>(c))), ctx);
        };
        PutField(schema_->fields, std::move(f));
        return *this;
    }

    // A method without arguments that content may call (a button's onClickCalls).
    Registration& Method(std::string name, void (T::*method)()) {
        info_.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }

private:
    template <typename F, typename B>
    void AddRemapper(F B::*member) {
        if constexpr (IsRef<F>::value) {
            info_.remappers.push_back([member](Component& c, const CloneMap& map) {
                auto& field = static_cast<B&>(static_cast<T&>(c)).*member;
                field = map.Remap(field);
            });
        } else if constexpr (IsRefVector<F>::value) {
            info_.remappers.push_back([member](Component& c, const CloneMap& map) {
                for (auto& r : static_cast<B&>(static_cast<T&>(c)).*member) r = map.Remap(r);
            });
        }
    }
    template <typename X>
    struct IsRef : std::false_type {};
    template <typename X>
    struct IsRef<Ref<X>> : std::true_type {};
    template <typename X>
    struct IsRefVector : std::false_type {};
    template <typename X>
    struct IsRefVector<std::vector<Ref<X>>> : std::true_type {};

    ComponentTypeInfo& info_;
    ComponentSchema* schema_;
};

template <typename T>
Registration<T> Register(std::string name) {
    return Registration<T>(std::move(name));
}

}  // namespace engine::content
