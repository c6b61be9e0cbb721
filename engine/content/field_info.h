#pragma once
// One editor field of a registered type (a component or a data asset): how content sets it
// and how it is written back. Component and asset schemas both keep a list of these.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/field_codec.h"

namespace engine::content {

template <typename Base>
struct FieldOf {
    std::string name;
    std::function<bool(Base&, const Json&, ReadContext&)> read;
    std::function<Json(const Base&, WriteContext&)> write;
};

template <typename Base>
const FieldOf<Base>* FindField(const std::vector<FieldOf<Base>>& fields, const std::string& name) {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Naming a field again replaces it (a derived type's registration refining a base field).
template <typename Base>
void PutField(std::vector<FieldOf<Base>>& fields, FieldOf<Base> field) {
    for (auto& existing : fields)
        if (existing.name == field.name) {
            existing = std::move(field);
            return;
        }
    fields.push_back(std::move(field));
}

// A data member of T, or of one of T's bases B, read and written through its codec.
template <typename Base, typename T, typename F, typename B>
FieldOf<Base> MemberField(std::string name, F B::*member) {
    FieldOf<Base> f;
    f.name = std::move(name);
    f.read = [member](Base& o, const Json& j, ReadContext& ctx) {
        return FieldCodec<F>::Read(j, static_cast<B&>(static_cast<T&>(o)).*member, ctx);
    };
    f.write = [member](const Base& o, WriteContext& ctx) {
        return FieldCodec<F>::Write(static_cast<const B&>(static_cast<const T&>(o)).*member, ctx);
    };
    return f;
}

}  // namespace engine::content
