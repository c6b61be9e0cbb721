#pragma once
// Fields that name a data asset: {"asset": "assets/file.json"} or null. Include this (or
// asset_schema.h) wherever a type with such a field registers, so the field picks this
// codec rather than the one for scene references.
#include <concepts>
#include <optional>
#include <string>

#include "engine/content/data_asset.h"
#include "engine/content/field_codec.h"

namespace engine::content {

// The asset a content file holds, loaded once per engine context (AssetLibrary); null after
// recording a problem in `ctx`.
DataAsset* AssetForField(const std::string& assetFile, ReadContext& ctx);
// The file an asset was loaded from in the current context; nullopt for copies and assets
// made in code.
std::optional<std::string> AssetFileOf(const DataAsset& asset);

template <typename T>
requires std::derived_from<T, DataAsset>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        out.Reset();
        if (j.is_null()) return true;
        if (!j.is_object() || j.size() != 1 || !j.contains("asset"))
            return ctx.Problem("expected an asset reference {\"asset\": \"assets/file.json\"} or null"),
                   false;
        if (!j["asset"].is_string()) return ctx.Problem("\"asset\" must be a file path"), false;
        const std::string file = j["asset"].get<std::string>();
        DataAsset* asset = AssetForField(file, ctx);
        if (!asset) return false;
        T* typed = dynamic_cast<T*>(asset);
        if (!typed)
            return ctx.Problem("asset '" + file + "' is a " + asset->typeName() + ", not a " +
                               ShortTypeName<T>()),
                   false;
        out = Ref<T>(typed);
        return true;
    }

    static Json Write(const Ref<T>& v, WriteContext&) {
        const T* asset = v.TryGet();
        if (!asset) return nullptr;
        if (auto file = AssetFileOf(*asset)) return Json{{"asset", *file}};
        return nullptr;
    }
};

}  // namespace engine::content
