/*
 * Moves registered field values between data assets and JSON, driven by the schema of the asset's
 * type. ReadAssetFields and WriteAssetFields do the field work, and AssetJson wraps them for text.
 * Overwriting from text reads the document twice, first into a clone and then into the real asset.
 */
#include "engine/content/asset_json.h"

#include <stdexcept>

#include "engine/content/asset_schema.h"
#include "engine/content/content_error.h"
#include "engine/content/prefab_library.h"
#include "engine/core/engine.h"

namespace engine::content {
namespace {

const AssetSchema& SchemaOf(const DataAsset& asset) {
    // typeid of a reference gives the dynamic type, so the derived asset's own schema is found.
    const AssetSchema* schema = AssetSchemas::Find(typeid(asset));
    if (!schema)
        throw std::invalid_argument("asset type of " + asset.DescribeForLog() + " is not registered");
    return *schema;
}

}  // namespace

bool ReadAssetFields(DataAsset& asset, const nlohmann::json& fields, ReadContext& ctx,
                     UnknownFields unknown) {
    const AssetSchema& schema = SchemaOf(asset);
    if (!fields.is_object()) {
        ctx.Problem("expected an object of field values, got " + JsonTypeName(fields));
        return false;
    }
    // The list may already hold problems from elsewhere, so only growth counts: 2 before and 3
    // after means this read failed.
    const std::size_t before = ctx.problems.size();
    for (auto& [key, value] : fields.items()) {
        ReadContext::Segment seg(ctx, key);
        const AssetFieldInfo* field = schema.Find(key);
        if (!field) {
            if (unknown == UnknownFields::AreProblems)
                ctx.Problem("unknown field '" + ShortForMessage(key) + "' of " + schema.name);
            continue;
        }
        // The result is not needed, since failures show in the problem count. Reading goes on so
        // that one pass reports every bad field, which means the good ones are already set when
        // false is returned.
        field->read(asset, value, ctx);
    }
    return ctx.problems.size() == before;
}

nlohmann::json WriteAssetFields(const DataAsset& asset) {
    const AssetSchema& schema = SchemaOf(asset);
    WriteContext ctx;
    if (Engine::HasCurrent())
        if (const PrefabLibrary* prefabs = Engine::Current().FindSystem<PrefabLibrary>())
            ctx.prefabOf = [prefabs](const GameObject& g) { return prefabs->FileOf(g); };
    nlohmann::json out = nlohmann::json::object();
    // nlohmann objects sort their keys, so the output order is by name and not by registration.
    for (const AssetFieldInfo& field : schema.fields) out[field.name] = field.write(asset, ctx);
    return out;
}

std::string AssetJson::ToJson(const DataAsset& asset) {
    return WriteAssetFields(asset).dump();
}

void AssetJson::FromJsonOverwrite(const std::string& text, DataAsset& asset) {
    const AssetSchema& schema = SchemaOf(asset);
    const std::string where = "JSON of " + asset.DescribeForLog();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError({{where, "", std::string("malformed JSON: ") + e.what()}});
    }
    std::vector<ContentProblem> problems;
    std::vector<PendingReference> refs;
    ReadContext ctx(where, problems, refs);
    if (Engine::HasCurrent()) ctx.prefabs = &Engine::Current().GetSystem<PrefabLibrary>();
    // A trial run on a copy first, so a bad value changes nothing.
    if (!schema.clone) throw std::invalid_argument("asset type " + schema.name + " cannot be copied");
    std::unique_ptr<DataAsset> trial = schema.clone(asset);
    ReadAssetFields(*trial, doc, ctx, UnknownFields::AreIgnored);
    // Scene references are queued for a later step that assets do not have, so each one left over
    // becomes a problem.
    for (auto& ref : refs)
        problems.push_back({ref.file, ref.jsonPath, "an asset cannot refer to scene objects"});
    if (!problems.empty()) throw ContentError(std::move(problems));
    // The same document has just passed against the same schema, so the result is not looked at
    // again.
    ReadAssetFields(asset, doc, ctx, UnknownFields::AreIgnored);
}

}  // namespace engine::content
