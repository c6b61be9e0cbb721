#pragma once
// The fields of each data asset type: how asset files and stored values set them and how
// they are written back. A type registers once, naming its fields:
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
#include "engine/content/field_codec.h"

namespace engine::content {

struct AssetFieldInfo {
    std::string name;
    std::function<bool(DataAsset&, const Json&, ReadContext&)> read;
    std::function<Json(const DataAsset&, WriteContext&)> write;
};

struct AssetSchema {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<AssetFieldInfo> fields;
    std::function<std::unique_ptr<DataAsset>()> create;                 // null: abstract
    std::function<std::unique_ptr<DataAsset>(const DataAsset&)> clone;  // null: not copyable

    const AssetFieldInfo* Find(const std::string& field) const;
};

class AssetSchemas {
public:
    // Registering a type again keeps (and returns) its first entry.
    static AssetSchema& Add(AssetSchema schema);
    static const AssetSchema* Find(const std::string& name);
    static const AssetSchema* Find(std::type_index type);
    static std::vector<const AssetSchema*> All();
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
        AssetFieldInfo f;
        f.name = std::move(name);
        f.read = [member](DataAsset& a, const Json& j, ReadContext& ctx) {
            return FieldCodec<F>::Read(j, static_cast<T&>(a).*member, ctx);
        };
        f.write = [member](const DataAsset& a, WriteContext& ctx) {
            return FieldCodec<F>::Write(static_cast<const T&>(a).*member, ctx);
        };
        for (auto& existing : schema_->fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        schema_->fields.push_back(std::move(f));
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
