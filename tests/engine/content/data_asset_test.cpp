/*
 * Exercises data assets, which are typed objects read from JSON files and shared through the
 * engine's AssetLibrary. A test writes files into the temporary directory, the library reads them
 * on request along with the assets they refer to, and fields hold handles to the shared objects.
 * The rest covers error reports, JSON export and overwrite, independent copies and the validator.
 * Types must be registered and the library given its files before the first load, which the
 * fixture's constructor does.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/asset_instantiate.h"
#include "engine/content/asset_json.h"
#include "engine/content/asset_library.h"
#include "engine/content/asset_schema.h"
#include "engine/content/content_validator.h"

using namespace engine;
using namespace engine::content;
using namespace content_test;

namespace {

// The defaults "default" and 1 let tests tell a field that was left alone from one that was read.
// The next field takes an asset of any type, which also makes reference cycles possible.
struct Tuning : DataAsset {
    std::string Text = "default";
    int count = 1;
    std::vector<float> weights;
    Ref<DataAsset> next;
};

// The spawn field gives the tests a place to put a scene reference, which an asset must refuse
// because it does not belong to a scene.
struct Palette : DataAsset {
    std::vector<Ref<DataAsset>> entries;
    Ref<GameObject> spawn;
};

// Never passed to RegisterAsset, so exporting or copying it has to throw.
struct NotRegistered : DataAsset {};

// The first field accepts only a Tuning and the second any asset, so a Palette is an error in one
// and fine in the other.
struct UsesAssets : Component {
    Ref<Tuning> tuning;
    std::vector<Ref<DataAsset>> all;
};

void RegisterAssetTypes() {
    static const bool once = [] {
        RegisterAsset<Tuning>("Tuning")
            .Field("Text", &Tuning::Text)
            .Field("count", &Tuning::count)
            .Field("weights", &Tuning::weights)
            .Field("next", &Tuning::next);
        RegisterAsset<Palette>("Palette").Field("entries", &Palette::entries).Field("spawn", &Palette::spawn);
        Register<UsesAssets>("UsesAssets")
            .Field("tuning", &UsesAssets::tuning)
            .Field("all", &UsesAssets::all);
        return true;
    }();
    (void)once;
}

// An empty rest adds no comma, so Asset("Palette", "") is still valid JSON: an asset without
// fields, which loads with its defaults.
std::string Asset(const std::string& type, const std::string& rest) {
    return R"({"format": "orbdance-asset", "version": 1, "type": ")" + type + "\"" +
           (rest.empty() ? "" : ", " + rest) + "}";
}

class DataAssetTest : public ContentTest {
protected:
    // The fixture owns the ContentFiles and the library gets a plain pointer, so files_ must stay
    // in place for as long as assets are loaded.
    DataAssetTest() {
        RegisterAssetTypes();
        files_ = std::make_unique<ContentFiles>(dir_.path());
        library().SetFiles(files_.get());
    }
    AssetLibrary& library() { return engine_.GetSystem<AssetLibrary>(); }
    // One error can carry several problems. Joining them lets a test search for the line it
    // expects without depending on their number or order.
    static std::string AllProblems(const ContentError& e) {
        std::string all;
        for (auto& p : e.problems()) all += p.ToString() + "\n";
        return all;
    }
    std::unique_ptr<ContentFiles> files_;
};

TEST_F(DataAssetTest, AssetFilesLoadOnceAndSceneFieldsShareThem) {
    Write("assets/fast.json", Asset("Tuning", R"("fields": {"Text": "quick", "weights": [0.5, 2]})"));
    Write("assets/named.json",
          Asset("Tuning", R"("name": "Slow Tuning", "fields": {"next": {"asset": "assets/fast.json"}})"));
    Write(
        "assets/palette.json",
        Asset(
            "Palette",
            R"("fields": {"entries": [{"asset": "assets/named.json"}, null, {"asset": "assets/fast.json"}]})"));

    auto fast = library().Load<Tuning>("assets/fast.json");
    EXPECT_EQ(fast->name, "fast");  // from the file's stem
    EXPECT_EQ(fast->Text, "quick");
    EXPECT_EQ(fast->count, 1);  // not in the file: the type's default
    EXPECT_EQ(fast->weights, (std::vector<float>{0.5f, 2.f}));
    // The path is normalised before the lookup, so "./assets/fast.json" gives the same object and
    // not a second copy.
    EXPECT_EQ(&library().Load("./assets/fast.json"), fast.get());

    // Loading the palette pulls in named.json, which in turn refers to fast.json. That one is
    // already loaded, so both routes must end at the object held in fast.
    auto palette = library().Load<Palette>("assets/palette.json");
    ASSERT_EQ(palette->entries.size(), 3u);
    EXPECT_EQ(palette->entries[0]->name, "Slow Tuning");
    EXPECT_TRUE(palette->entries[0].As<Tuning>()->next == fast);
    // A null entry stays in the list as an empty handle, so the entries after it keep their
    // positions.
    EXPECT_FALSE(palette->entries[1]);
    EXPECT_TRUE(palette->entries[2] == fast);

    WriteProject({"scenes/a.json"});
    Write("scenes/a.json", Scene(R"({"name": "User", "components": [{"type": "UsesAssets", "fields": {
        "tuning": {"asset": "assets/fast.json"}, "all": [{"asset": "assets/palette.json"}]}}]})"));
    Play();
    auto user = GameObject::Find("User")->GetComponent<UsesAssets>();
    // The handle taken before the scene load still equals the one in the scene, so loading a scene
    // reuses assets that are already in the library.
    EXPECT_TRUE(user->tuning == fast);
    EXPECT_TRUE(user->all.at(0) == palette);
    // Copies of the object share the assets rather than copying them.
    auto copy = Instantiate(user->gameObject());
    EXPECT_TRUE(copy->GetComponent<UsesAssets>()->tuning == fast);
}

TEST_F(DataAssetTest, AuthoringMistakesNameFileAndPath) {
    // A file that refers to itself, for the cycle case below. The palette is valid and serves
    // later as an asset of the wrong type.
    Write("assets/loop.json", Asset("Tuning", R"("fields": {"next": {"asset": "assets/loop.json"}})"));
    Write("assets/palette.json", Asset("Palette", ""));
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"malformed", "{\"format\": ", "assets/x.json:/: malformed JSON"},
        {"wrong format", R"({"format": "orbdance-prefab", "version": 1, "type": "Tuning"})",
         "assets/x.json:/format: expected \"format\": \"orbdance-asset\""},
        {"no type", R"({"format": "orbdance-asset", "version": 1})",
         "assets/x.json:/type: an asset needs a \"type\""},
        {"unknown type", Asset("Nope", ""), "assets/x.json:/type: unknown asset type 'Nope'"},
        {"unknown field", Asset("Tuning", R"("fields": {"txt": "a"})"),
         "assets/x.json:/fields/txt: unknown field 'txt' of Tuning"},
        {"wrong value", Asset("Tuning", R"("fields": {"count": "many"})"),
         "assets/x.json:/fields/count: expected an integer"},
        {"missing asset", Asset("Tuning", R"("fields": {"next": {"asset": "assets/none.json"}})"),
         "assets/x.json:/fields/next: cannot read content file 'assets/none.json'"},
        {"cycle", Asset("Tuning", R"("fields": {"next": {"asset": "assets/loop.json"}})"),
         "assets/loop.json:/fields/next: asset 'assets/loop.json' refers to itself"},
        {"scene reference", Asset("Palette", R"("fields": {"spawn": {"ref": "Somewhere"}})"),
         "assets/x.json:/fields/spawn: an asset cannot refer to scene objects"},
        {"not an asset ref", Asset("Tuning", R"("fields": {"next": {"prefab": "prefabs/p.json"}})"),
         "assets/x.json:/fields/next: expected an asset reference"},
    };
    // The same path is rewritten and loaded for every case, so a failed load must leave nothing in
    // the library that would answer the next one. The place reported differs: a missing file is
    // blamed on the field in x.json that names it, while the cycle is blamed on loop.json, where
    // it closes.
    for (const auto& c : cases) {
        Write("assets/x.json", c.text);
        try {
            library().Load("assets/x.json");
            // Without this a load that wrongly succeeds would skip the catch block and the case
            // would pass.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(AllProblems(e).find(c.expected), std::string::npos) << c.name << "\n" << AllProblems(e);
        }
    }

    // A field of one asset type naming an asset of another fails where the field is.
    WriteProject({"scenes/a.json"});
    Write("scenes/a.json", Scene(R"({"name": "U", "components": [{"type": "UsesAssets", "fields": {
        "tuning": {"asset": "assets/palette.json"}}}]})"));
    try {
        SceneLoader(*files_).LoadScene("scenes/a.json");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(AllProblems(e).find(
                      "scenes/a.json:/objects/0/components/0/fields/tuning: asset 'assets/palette.json' "
                      "is a Palette, not a Tuning"),
                  std::string::npos)
            << AllProblems(e);
    }
    // The file is a valid Palette, so only the type asked for in the call can make this fail.
    EXPECT_THROW(library().Load<Tuning>("assets/palette.json"), ContentError);
}

TEST_F(DataAssetTest, JsonOfFieldsOverwritesOnlyWhatItNamesAllOrNothing) {
    Write("assets/fast.json", Asset("Tuning", ""));
    Tuning t;
    t.name = "T";
    t.Text = "a \"quoted\" text";
    t.count = 7;
    t.weights = {1.5f};
    t.next = library().Load<Tuning>("assets/fast.json");
    // Both sides are parsed so that spacing and key order do not count. The name "T" is missing
    // from the expected JSON because only registered fields are written, and a reference is
    // written as the path of its asset file.
    EXPECT_EQ(nlohmann::json::parse(AssetJson::ToJson(t)),
              nlohmann::json::parse(R"({"Text": "a \"quoted\" text", "count": 7, "weights": [1.5],
                                        "next": {"asset": "assets/fast.json"}})"));

    Tuning back;
    AssetJson::FromJsonOverwrite(AssetJson::ToJson(t), back);
    EXPECT_EQ(back.Text, t.Text);
    // The path in the JSON leads back through the library to the same shared object.
    EXPECT_TRUE(back.next == t.next);

    Tuning partial;
    // Set to 3 because the default is 1: finding 3 afterwards shows that a field missing from the
    // JSON is kept, not reset. The unknown key in the JSON is ignored here, although in an asset
    // file it is an error.
    partial.count = 3;
    AssetJson::FromJsonOverwrite(R"({"Text": "new", "removedLongAgo": 1})", partial);
    EXPECT_EQ(partial.Text, "new");
    EXPECT_EQ(partial.count, 3);

    // In the first text the valid "Text" comes before the faulty "count", so writing fields as
    // they are read would leave the object half changed. The other two are not JSON at all and
    // JSON that is not an object.
    for (const char* bad : {R"({"Text": "changed", "count": "x"})", "not json", "[1, 2]"}) {
        Tuning kept;
        EXPECT_THROW(AssetJson::FromJsonOverwrite(bad, kept), ContentError) << bad;
        EXPECT_EQ(kept.Text, "default") << bad;
    }
    NotRegistered stranger;
    EXPECT_THROW(AssetJson::ToJson(stranger), std::invalid_argument);
}

TEST_F(DataAssetTest, CopiesAreIndependentAndNamedWithTheCopySuffix) {
    Write("assets/fast.json", Asset("Tuning", R"("fields": {"Text": "quick"})"));
    auto original = library().Load<Tuning>("assets/fast.json");
    // The caller owns the copy through the unique_ptr, while the original stays with the library.
    std::unique_ptr<Tuning> copy = Instantiate(*original);
    EXPECT_EQ(copy->name, "fast(Clone)");
    EXPECT_EQ(copy->Text, "quick");
    copy->Text = "changed";
    EXPECT_EQ(original->Text, "quick");
    EXPECT_FALSE(AssetFileOf(*copy));  // a copy is no longer the file's asset

    // Copied through the base type, it keeps its own type.
    std::unique_ptr<DataAsset> viaBase = InstantiateAsset(static_cast<const DataAsset&>(*original));
    EXPECT_NE(dynamic_cast<Tuning*>(viaBase.get()), nullptr);

    // The handle does not own its asset. It is taken while the copy is alive and must turn empty
    // once the copy is destroyed, instead of pointing at freed memory.
    Ref<DataAsset> handle(copy.get());
    copy.reset();
    EXPECT_FALSE(handle);
    // An unregistered type is a mistake in the program and not in the content, so it gives a
    // std::logic_error. The std::invalid_argument expected of ToJson derives from that class.
    EXPECT_THROW(Instantiate(NotRegistered{}), std::logic_error);
}

TEST_F(DataAssetTest, ValidatorChecksEveryAssetFile) {
    WriteProject({"scenes/ok.json"});
    Write("scenes/ok.json", Scene(R"({"name": "Fine"})"));
    // The scene refers to neither asset, so the validator must find them by searching the assets
    // directory, subdirectories included. The good file gives no problem, and 1.5 in the other is
    // refused because count is an integer.
    Write("assets/good.json", Asset("Tuning", ""));
    Write("assets/sub/bad.json", Asset("Tuning", R"("fields": {"count": 1.5})"));
    auto problems = ValidateContent(dir_.path());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "assets/sub/bad.json");
    EXPECT_EQ(problems[0].jsonPath, "/fields/count");
}

}  // namespace
