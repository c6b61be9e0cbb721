#pragma once
// The fields of each data asset type: how asset files and stored values set them and how
// they are written back. A type registers once, from its module's registration function,
// naming its fields:
//
//   RegisterAsset<SomeSettings>("SomeSettings").Field("Text", &SomeSettings::Text);
//
// Registration also makes the type creatable from asset files and copyable (Instantiate).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/asset_reference_codec.h"
#include "engine/content/data_asset.h"
#include "engine/content/field_info.h"
#include "engine/core/type_table.h"

namespace engine::content {

using AssetFieldInfo = FieldOf<DataAsset>;

struct AssetSchema {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<AssetFieldInfo> fields;
    std::function<std::unique_ptr<DataAsset>()> create;                 // null: abstract
    std::function<std::unique_ptr<DataAsset>(const DataAsset&)> clone;  // null: not copyable

    const AssetFieldInfo* Find(const std::string& field) const { return FindField(fields, field); }
};

class AssetSchemas {
public:
    // std::logic_error when the type or the name is registered already.
    static AssetSchema& Add(AssetSchema schema) { return table().Add(std::move(schema)); }
    static const AssetSchema* Find(const std::string& name) { return table().Find(name); }
    static const AssetSchema* Find(std::type_index type) { return table().Find(type); }
    static std::vector<const AssetSchema*> All() { return table().All(); }

private:
    static TypeTable<AssetSchema>& table();
};

template <typename T>
class AssetRegistration {
public:
    explicit AssetRegistration(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>, "asset types derive from engine::DataAsset");
        AssetSchema s;
        s.name = std::move(name);
        s.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            s.create = [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            s.clone = [](const DataAsset& a) {
                return std::unique_ptr<DataAsset>(std::make_unique<T>(static_cast<const T&>(a)));
            };
        schema_ = &AssetSchemas::Add(std::move(s));
    }

    template <typename F>
    AssetRegistration& Field(std::string name, F T::*member) {
        PutField(schema_->fields, MemberField<DataAsset, T>(std::move(name), member));
        return *this;
    }

private:
    AssetSchema* schema_;
};

template <typename T>
AssetRegistration<T> RegisterAsset(std::string name) {
    return AssetRegistration<T>(std::move(name));
}

}  // namespace engine::content
