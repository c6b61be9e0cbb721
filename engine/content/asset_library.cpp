/*
 * Turns asset files into DataAsset objects and keeps one per normalized path. Asset does the work;
 * Load turns its problems into an exception and Check hands them back. Loads nest: a field naming
 * another asset comes back through AssetForField into Asset while the outer file is still being
 * read. A file enters the cache only when it and the assets it names loaded without problems.
 */
#include "engine/content/asset_library.h"

#include <filesystem>

#include "engine/content/asset_json.h"
#include "engine/content/asset_schema.h"
#include "engine/content/prefab_library.h"

namespace engine::content {

DataAsset* AssetLibrary::Asset(const std::string& assetFile, ReadContext& ctx) {
    // One spelling per file: "assets/x/../a.json" and "assets/./a.json" both become
    // "assets/a.json" and share one object.
    const std::string file = std::filesystem::path(assetFile).lexically_normal().generic_string();
    if (auto it = assets_.find(file); it != assets_.end()) return it->second.get();
    if (!files_) {
        ctx.Problem("no content directory is set up for asset '" + assetFile + "'");
        return nullptr;
    }
    // Catches cycles: if A names B and B names A, the second request for A finds its flag still
    // set and records a problem instead of recursing forever. Looking up a new file inserts false.
    if (loading_[file]) {
        ctx.Problem("asset '" + assetFile + "' refers to itself");
        return nullptr;
    }
    auto doc = files_->Read(file, ctx);
    if (!doc) return nullptr;

    // The file's own problems are reported at its own paths.
    const std::size_t problemsBefore = ctx.problems.size();
    std::vector<PendingReference> refs;
    // Shares the caller's problem list but carries this file's name, and collects scene references
    // separately so they never reach the caller.
    ReadContext inner(file, ctx.problems, refs);
    if (ctx.prefabs) {
        inner.prefabs = ctx.prefabs;
    } else {
        // The caller brought no prefab library, so the engine's own is pointed at the same files.
        auto& prefabs = engine_.GetSystem<PrefabLibrary>();
        prefabs.SetFiles(files_);
        inner.prefabs = &prefabs;
    }
    if (!ContentFiles::CheckHeader(*doc, "orbdance-asset", {"type", "name", "fields"}, inner)) return nullptr;

    const AssetSchema* schema = nullptr;
    {
        ReadContext::Segment seg(inner, "type");
        if (!doc->contains("type") || !(*doc)["type"].is_string()) {
            inner.Problem("an asset needs a \"type\" naming a registered asset type");
        } else {
            const std::string type = (*doc)["type"].get<std::string>();
            schema = AssetSchemas::Find(type);
            if (!schema)
                inner.Problem("unknown asset type '" + type + "'");
            else if (!schema->create)
                inner.Problem("asset type '" + type + "' cannot be made from a file");
        }
    }
    // The reason was recorded above.
    if (!schema || !schema->create) return nullptr;

    std::unique_ptr<DataAsset> asset = schema->create();
    // The default name, "menu" for "assets/menu.json"; a "name" key overwrites it below.
    asset->name = std::filesystem::path(file).stem().string();
    if (doc->contains("name")) {
        ReadContext::Segment seg(inner, "name");
        FieldCodec<std::string>::Read((*doc)["name"], asset->name, inner);
    }
    // Set only around the fields, the step that can lead to other assets.
    loading_[file] = true;
    if (doc->contains("fields")) {
        ReadContext::Segment seg(inner, "fields");
        ReadAssetFields(*asset, (*doc)["fields"], inner, UnknownFields::AreProblems);
    }
    loading_[file] = false;
    for (auto& ref : refs)
        ctx.problems.push_back({ref.file, ref.jsonPath,
                                "an asset cannot refer to scene objects (templates are {\"prefab\": ...})"});
    // Problems of nested assets are in the same list and count too. The asset is then destroyed
    // and not cached, so the next request reads the file again.
    if (ctx.problems.size() != problemsBefore) return nullptr;
    DataAsset* raw = asset.get();
    assets_[file] = std::move(asset);
    return raw;
}

DataAsset& AssetLibrary::Load(const std::string& assetFile) {
    std::vector<ContentProblem> problems;
    std::vector<PendingReference> refs;
    ReadContext ctx(assetFile, problems, refs);
    DataAsset* asset = Asset(assetFile, ctx);
    if (!asset) throw ContentError(std::move(problems));
    return *asset;
}

// A file that is already loaded comes from the cache and yields no problems, without being read
// again.
std::vector<ContentProblem> AssetLibrary::Check(const std::string& assetFile) {
    std::vector<ContentProblem> problems;
    std::vector<PendingReference> refs;
    ReadContext ctx(assetFile, problems, refs);
    Asset(assetFile, ctx);
    return problems;
}

std::optional<std::string> AssetLibrary::FileOf(const DataAsset& asset) const {
    // Matched by address, so a copy with equal values is not found.
    for (auto& [file, owned] : assets_)
        if (owned.get() == &asset) return file;
    return std::nullopt;
}

DataAsset* AssetForField(const std::string& assetFile, ReadContext& ctx) {
    if (!Engine::HasCurrent()) {
        ctx.Problem("asset '" + assetFile + "' needs an engine context to load into");
        return nullptr;
    }
    return Engine::Current().GetSystem<AssetLibrary>().Asset(assetFile, ctx);
}

std::optional<std::string> AssetFileOf(const DataAsset& asset) {
    if (!Engine::HasCurrent()) return std::nullopt;
    const AssetLibrary* library = Engine::Current().FindSystem<AssetLibrary>();
    return library ? library->FileOf(asset) : std::nullopt;
}

}  // namespace engine::content
