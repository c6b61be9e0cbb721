#pragma once
// The editor fields of each component type: how content sets them and how they are written
// back. A type registers once, naming its fields:
//
//   Register<Slider>("Slider").Field("minValue", &Slider::minValue)
//       .Property("value", &Slider::value, &Slider::SetValue);
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/field_codec.h"
#include "engine/core/component_types.h"

namespace engine::content {

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&, WriteContext&)> write;
};

struct ComponentSchema {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> create;  // null: cannot be added from content
    std::function<Component*(GameObject&)> findOn;       // first component of this type (or derived)

    const FieldInfo* Find(const std::string& field) const;
};

class Schemas {
public:
    static ComponentSchema& Add(ComponentSchema schema);
    static const ComponentSchema* Find(const std::string& name);
    static const ComponentSchema* Find(std::type_index type);
    static std::vector<const ComponentSchema*> All();
};

// The component a reference names on its target: by exact type name, or a registered base.
Component* FindComponentByName(GameObject& target, const std::string& typeName);

template <typename T>
class Registration {
public:
    explicit Registration(std::string name) : info_(ComponentTypes::Register<T>(name)) {
        ComponentSchema s;
        s.name = std::move(name);
        s.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            s.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        s.findOn = [](GameObject& g) -> Component* { return g.GetComponent<T>().TryGet(); };
        schema_ = &Schemas::Add(std::move(s));
    }

    // The member may belong to a base class of T (a Graphic's colour on an Image).
    template <typename F, typename B>
    requires std::is_base_of_v<B, T> Registration& Field(std::string name, F B::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const Json& j, ReadContext& ctx) {
            return FieldCodec<F>::Read(j, static_cast<B&>(static_cast<T&>(c)).*member, ctx);
        };
        f.write = [member](const Component& c, WriteContext& ctx) {
            return FieldCodec<F>::Write(static_cast<const B&>(static_cast<const T&>(c)).*member, ctx);
        };
        AddField(std::move(f));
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
        AddField(std::move(f));
        return *this;
    }

    // A method without arguments that content may call (a button's onClickCalls).
    Registration& Method(std::string name, void (T::*method)()) {
        info_.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }

private:
    void AddField(FieldInfo f) {
        for (auto& existing : schema_->fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        schema_->fields.push_back(std::move(f));
    }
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
