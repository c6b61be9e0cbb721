#pragma once
// Data assets loaded from content/assets/*.json, once per engine context, and kept for the
// context's life. Loading the same file again gives the same object.
//
//   {"format": "orbdance-asset", "version": 1, "type": "SomeSettings", "name": "SomeSettings",
//    "fields": {"Text": "hello"}}
//
// "type" names a registered asset type; "name" defaults to the file's stem; "fields" sets
// registered fields by name (unknown fields are errors, missing ones keep their defaults).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "engine/content/data_asset.h"
#include "engine/content/read_context.h"
#include "engine/core/engine.h"

namespace engine::content {

class AssetLibrary final : public EngineSystem {
public:
    explicit AssetLibrary(Engine& engine) : engine_(engine) {}
    // Scene loading points this at its content directory; the files must outlive the use.
    void SetFiles(const ContentFiles* files) { files_ = files; }

    // Null after recording problems in `ctx` when the file cannot be made into an asset.
    DataAsset* Asset(const std::string& assetFile, ReadContext& ctx);
    // Throws ContentError with every problem of the file.
    DataAsset& Load(const std::string& assetFile);
    // Throws ContentError also when the asset is not a T.
    template <typename T>
    Ref<T> Load(const std::string& assetFile) {
        DataAsset& asset = Load(assetFile);
        if (T* typed = dynamic_cast<T*>(&asset)) return Ref<T>(typed);
        throw ContentError(
            {{assetFile, "/type", "the asset is a " + asset.typeName() + ", not a " + ShortTypeName<T>()}});
    }
    // Every problem of the file, for validation.
    std::vector<ContentProblem> Check(const std::string& assetFile);

    std::optional<std::string> FileOf(const DataAsset& asset) const;

private:
    Engine& engine_;
    const ContentFiles* files_ = nullptr;
    std::map<std::string, std::unique_ptr<DataAsset>> assets_;
    std::map<std::string, bool> loading_;
};

}  // namespace engine::content
