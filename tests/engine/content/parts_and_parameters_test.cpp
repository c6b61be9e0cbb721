// Prefab parameters, scene parts and override children: what lets a level say only what is
// its own.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/content_validator.h"
#include "engine/core/scene_manager.h"

using namespace engine;
using namespace content_test;

namespace {

// Tests here write JSON files into the test's directory and then either play the scene and inspect
// the built objects, or run only the checks and compare the error texts. The two helpers cover
// both ends: one makes the text of a part file, the other fetches a built component by scene path.
class PartsAndParametersTest : public ContentTest {
protected:
    // `objects` is the inside of the list, without its brackets; `parameters` is a whole JSON
    // object. When it is empty the key is left out altogether, so Part("{\"name\": \"One\"}")
    // declares no parameters rather than an empty set.
    static std::string Part(const std::string& objects, const std::string& parameters = "") {
        return "{\"format\": \"orbdance-part\", \"version\": 1, " +
               (parameters.empty() ? std::string() : "\"parameters\": " + parameters + ", ") +
               "\"objects\": [" + objects + "]}";
    }
    // The Everything of the object at a scene path ("Root/Child").
    static Everything& Of(const std::string& path) {
        // Only the first slash splits: "Blue/Left" gives the root "Blue" and the rest "Left".
        // Without a slash, substr(0, npos) is the whole path, so the root itself is looked up.
        const auto slash = path.find('/');
        auto root = GameObject::Find(path.substr(0, slash));
        // Throwing with the full path makes a missing object fail the test by name, where a null
        // reference would be used in the next steps.
        if (!root) throw std::runtime_error("no " + path);
        if (slash == std::string::npos) return *root->GetComponent<Everything>();
        Transform* t = root->transform().Find(path.substr(slash + 1)).TryGet();
        if (!t) throw std::runtime_error("no " + path);
        return *t->GetComponent<Everything>();
    }
};

TEST_F(PartsAndParametersTest, AParameterFillsEveryUseAndEachInstanceSetsItsOwn) {
    WriteProject({"scenes/a.json"});
    // One colour on two pieces, a number in a field, a name; passed on to a nested prefab.
    Write("prefabs/piece.json",
          R"({"format": "orbdance-prefab", "version": 1, "parameters": {"tint": "#FF0000"},
              "root": {"name": "Piece", "components": [{"type": "Everything", "fields": {"tint": {"parameter": "tint"}}}]}})");
    // In each child's "parameters" the key is the piece's parameter, and the inner {"parameter":
    // "tint"} is the stage's own value handed down. "Own" is given nothing on purpose, to show
    // that equal names alone pass nothing on.
    Write("prefabs/stage.json", R"({"format": "orbdance-prefab", "version": 1,
        "parameters": {"tint": "#00FF00", "speed": 2, "label": "stage"},
        "root": {"name": "Stage", "components": [{"type": "Everything",
                   "fields": {"speed": {"parameter": "speed"}, "label": {"parameter": "label"}, "tint": {"parameter": "tint"}}}],
                 "children": [{"prefab": "prefabs/piece.json", "name": "Left", "parameters": {"tint": {"parameter": "tint"}}},
                              {"prefab": "prefabs/piece.json", "name": "Right", "parameters": {"tint": {"parameter": "tint"}}},
                              {"prefab": "prefabs/piece.json", "name": "Own"}]}})");
    // "Blue" sets tint and speed but not label, so one instance shows both set values and a kept
    // default; "Plain" sets nothing.
    Write("scenes/a.json", Scene(R"(
      {"prefab": "prefabs/stage.json", "name": "Blue", "parameters": {"tint": "#0000FF", "speed": 2.5}},
      {"prefab": "prefabs/stage.json", "name": "Plain"})"));
    Play();
    EXPECT_EQ(Of("Blue").tint, Color(0, 0, 1, 1));
    EXPECT_EQ(Of("Blue/Left").tint, Color(0, 0, 1, 1));
    EXPECT_EQ(Of("Blue/Right").tint, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(Of("Blue").speed, 2.5f);  // an integer default takes a fraction
    EXPECT_EQ(Of("Blue").label, "stage");
    // The other instance keeps the defaults; a piece given nothing keeps its own.
    EXPECT_EQ(Of("Plain").tint, Color(0, 1, 0, 1));
    // Green is the stage's default. It is passed on explicitly, so it wins over the piece's own
    // red default.
    EXPECT_EQ(Of("Plain/Left").tint, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(Of("Plain").speed, 2);
    // Red although the stage around it is blue: the stage's tint does not leak into a nested
    // prefab that was not handed it.
    EXPECT_EQ(Of("Blue/Own").tint, Color(1, 0, 0, 1));
}

TEST_F(PartsAndParametersTest, APrefabMadeOfAnotherPrefabPointsIntoItsOwnCopy) {
    WriteProject({"scenes/a.json"});
    Write("prefabs/dancer.json", Prefab(R"({"name": "Dancer", "children": [{"name": "Hand"}]})"));
    // The root of this prefab is itself an instance of the dancer, with a component added on top.
    // "Hand" is therefore an object that only the inner prefab declares.
    Write("prefabs/backing.json", Prefab(R"({"prefab": "prefabs/dancer.json", "name": "Backing",
        "components": [{"type": "Everything", "fields": {"target": {"ref": "Hand"}}}]})"));
    // Two instances mean two objects called Hand, so a reference resolved by name across the
    // scene, or shared between copies, would give at least one of them the wrong path.
    Write("scenes/a.json", Scene(R"({"prefab": "prefabs/backing.json", "name": "One"},
                                    {"prefab": "prefabs/backing.json", "name": "Two"})"));
    Play();
    ASSERT_TRUE(Of("One").target);
    EXPECT_EQ(Of("One").target->path(), "One/Hand");
    ASSERT_TRUE(Of("Two").target);
    EXPECT_EQ(Of("Two").target->path(), "Two/Hand");
}

TEST_F(PartsAndParametersTest, APartsObjectsAreSceneObjectsInPlaceAndTheSceneAdjustsThem) {
    WriteProject({"scenes/a.json"});
    // The part points at scene objects (its own and the scene's, by scene paths), takes a
    // parameter and includes another part.
    Write("parts/finale.json", Part(R"(
        {"name": "Boom", "components": [{"type": "Everything",
           "fields": {"target": {"ref": "TowerLeft"}, "anchor": {"ref": "Dancer", "component": "Transform"},
                      "speed": {"parameter": "power"}}}]},
        {"include": "parts/towers.json"})",
                                    R"({"power": 1})"));
    // The finale's Boom refers to TowerLeft, which comes from this nested include and later in the
    // order, so references have to resolve after all the objects are known.
    Write("parts/towers.json", Part(R"({"name": "TowerLeft", "components": [{"type": "Everything"}]},
                                      {"name": "TowerRight"})"));
    // The overrides reach towers that the finale only includes, by the same plain paths as its own
    // objects. The include stands between Dancer and Hud so that the order of the roots shows
    // where its objects land.
    Write("scenes/a.json", Scene(R"(
      {"name": "Dancer"},
      {"include": "parts/finale.json", "parameters": {"power": 7},
       "overrides": [{"path": "TowerLeft", "component": "Everything", "fields": {"label": "left"}},
                     {"path": "TowerRight", "transform": {"position": [1, 0, 0]},
                      "children": [{"name": "Flag", "components": [{"type": "Everything",
                                       "fields": {"target": {"ref": "Boom"}}}]}]}]},
      {"name": "Hud"})"));
    Play();
    std::vector<std::string> roots;
    for (auto& root : SceneManager::GetActiveScene().GetRootGameObjects()) roots.push_back(root->name);
    // An include leaves no object of its own: its objects take its place in the list, the nested
    // part's following Boom.
    EXPECT_EQ(roots, (std::vector<std::string>{"Dancer", "Boom", "TowerLeft", "TowerRight", "Hud"}));
    // The include's 7 replaces the part's default of 1.
    EXPECT_FLOAT_EQ(Of("Boom").speed, 7);
    ASSERT_TRUE(Of("Boom").target);
    EXPECT_EQ(Of("Boom").target->name, "TowerLeft");
    ASSERT_TRUE(Of("Boom").anchor);
    // This reference names a component, so the check goes through the Transform to its object;
    // `target` refers to the object directly.
    EXPECT_EQ(Of("Boom").anchor->gameObject().name, "Dancer");
    EXPECT_EQ(Of("TowerLeft").label, "left");
    EXPECT_EQ(GameObject::Find("TowerRight")->transform().position(), Vector3(1, 0, 0));
    // A child added by an override is built under its object, its references scene paths.
    ASSERT_TRUE(Of("TowerRight/Flag").target);
    EXPECT_EQ(Of("TowerRight/Flag").target->name, "Boom");
}

struct PartCase {
    const char* name;
    // Becomes the scene's object list, so "/objects/0" in an expected path is the first object
    // written here.
    const char* sceneObjects;
    const char* expected;  // "file:path: message" fragment
};

TEST_F(PartsAndParametersTest, MistakesNameTheFileAndThePathToFix) {
    // One number and one text default, because a value is first compared with the kind of its
    // default. "fast" for speed fails there and is reported in the scene; "blue" for tint is a
    // text like "#FFFFFF", passes, and is reported only at the prefab's field that cannot take it.
    Write("prefabs/p.json",
          R"({"format": "orbdance-prefab", "version": 1, "parameters": {"speed": 1, "tint": "#FFFFFF"},
        "root": {"name": "P", "components": [{"type": "Everything", "fields": {"speed": {"parameter": "speed"},
                                                                            "tint": {"parameter": "tint"}}}]}})");
    Write("prefabs/undeclared.json", Prefab(R"({"name": "U", "components": [{"type": "Everything",
        "fields": {"speed": {"parameter": "sped"}}}]})"));
    // Written out in full because the mistake is in "parameters" itself, a list where an object
    // belongs.
    Write("prefabs/not_an_object.json",
          R"({"format": "orbdance-prefab", "version": 1, "parameters": [1], "root": {"name": "N"}})");
    Write("parts/loop.json", Part(R"({"include": "parts/loop.json"})"));
    Write("parts/one.json", Part(R"({"name": "One"})"));
    const PartCase cases[] = {
        {"a parameter the prefab does not declare",
         R"({"prefab": "prefabs/p.json", "parameters": {"sped": 2}})",
         "scenes/a.json:/objects/0/parameters/sped: prefabs/p.json declares no parameter 'sped'"},
        {"a value of another kind than the default",
         R"({"prefab": "prefabs/p.json", "parameters": {"speed": "fast"}})",
         "scenes/a.json:/objects/0/parameters/speed: expected a number like the default of 'speed' in "
         "prefabs/p.json, got a text"},
        {"a value the field cannot take", R"({"prefab": "prefabs/p.json", "parameters": {"tint": "blue"}})",
         "prefabs/p.json:/root/components/0/fields/tint:"},
        {"a use of an undeclared parameter", R"({"prefab": "prefabs/undeclared.json"})",
         "prefabs/undeclared.json:/root/components/0/fields/speed/parameter: no parameter 'sped' is "
         "declared"},
        {"parameters that are no object", R"({"prefab": "prefabs/not_an_object.json"})",
         "prefabs/not_an_object.json:/parameters: expected an object of parameter names and their defaults"},
        {"a missing part", R"({"include": "parts/none.json"})",
         "scenes/a.json:/objects/0/include: cannot read content file 'parts/none.json'"},
        {"a part that includes itself", R"({"include": "parts/loop.json"})",
         "parts/loop.json:/objects/0/include: cyclic include: parts/loop.json -> parts/loop.json"},
        {"a prefab file included as a part", R"({"include": "prefabs/p.json"})",
         "prefabs/p.json:/format: expected \"format\": \"orbdance-part\""},
        {"an override of an object the part lacks",
         R"({"include": "parts/one.json", "overrides": [{"path": "Two"}]})",
         "scenes/a.json:/objects/0/overrides/0/path: the part has no object at 'Two'"},
        {"a parameter the part does not declare", R"({"include": "parts/one.json", "parameters": {"x": 1}})",
         "scenes/a.json:/objects/0/parameters/x: parts/one.json declares no parameter 'x'"},
        {"an include among an object's children",
         R"({"name": "A", "children": [{"include": "parts/one.json"}]})",
         "scenes/a.json:/objects/0/children/0: a part is included only in the object list of a scene or of a "
         "part"},
        {"an unknown key of an include", R"({"include": "parts/one.json", "name": "X"})",
         "scenes/a.json:/objects/0/name: unknown key 'name'"},
        {"override children that are no list",
         R"({"include": "parts/one.json", "overrides": [{"path": "One", "children": 3}]})",
         "scenes/a.json:/objects/0/overrides/0/children: expected a list of objects"},
    };
    // Each case overwrites the same scene file, so the file reader and the loader are made anew
    // and nothing read for one case can carry over to the next.
    for (const auto& c : cases) {
        Write("scenes/a.json", Scene(c.sceneObjects));
        engine::content::ContentFiles files(dir_.path());
        engine::content::SceneLoader loader(files);
        const auto out = loader.CheckScene("scenes/a.json");
        std::string all;
        // The errors are joined because a case asks only that its fragment appears somewhere;
        // further errors do not fail it.
        for (auto& p : out.errors) all += p.ToString() + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << "\n" << all;
    }
}

TEST_F(PartsAndParametersTest, ValidationChecksAPartAloneButLeavesItsSceneReferencesToTheScenes) {
    WriteProject({"scenes/a.json"});
    Write("parts/good.json", Part(R"({"name": "Boom", "components": [{"type": "Everything",
        "fields": {"target": {"ref": "Dancer"}}}]})"));
    // No scene includes this part, so its unknown type is found only if parts are checked on their
    // own.
    Write("parts/unused.json", Part(R"({"name": "X", "components": [{"type": "Nope"}]})"));
    Write("scenes/a.json", Scene(R"({"name": "Dancer"}, {"include": "parts/good.json"})"));
    const auto problems = engine::content::ValidateContent(dir_.path());
    // Exactly one problem proves both halves: a complaint about "Dancer" in good.json would make
    // it two, and skipping unused.json would make it none. The assertion also guards problems[0]
    // below, and its message handles the empty list.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0].ToString());
    EXPECT_EQ(problems[0].ToString(),
              "parts/unused.json:/objects/0/components/0/type: unknown component type 'Nope'");
}

}  // namespace
