/*
 * Loads scenes and prefabs from JSON written for the test at hand and checks the objects that come
 * out, or the problems reported instead. Some tests write files into the test's content directory,
 * call Play and look the objects up by name; others hand the files to SceneLoader,
 * ReadContentProject or ValidateContent to get at the problems themselves. A problem prints as
 * file, JSON path and message, and the tests match on that text. Files have to be written before
 * the call that reads them. References go by object names, so renaming an object in the JSON means
 * changing the refs and lookups with it.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/content_validator.h"
#include "engine/content/memory_content_files.h"
#include "engine/content/scene_writer.h"
#include "engine/core/scene_manager.h"

using namespace engine;
using namespace content_test;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class SceneFilesTest : public ContentTest {};

// One component takes a value of each supported kind in a single load. "Root" refers to "Other",
// which comes after it in the file, and to its own child, so references can only be filled in once
// the objects they name exist.
TEST_F(SceneFilesTest, FieldsOfEveryKindAreSetBeforeCreationCallbacks) {
    WriteProject({"scenes/a.json"});
    Write("prefabs/spark.json", Prefab(R"({"name": "Spark", "layer": 3})"));
    Write("scenes/a.json", Scene(R"(
      {"name": "Root", "layer": 4, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
       "components": [{"type": "Everything", "fields": {
          "flag": true, "count": 7, "speed": 2.5, "label": "hi", "offset": [1, 0, -1],
          "tint": "#FF000080", "mood": "Wild", "weights": [0.5, 1],
          "target": {"ref": "Other"}, "anchor": {"ref": "Root/Child", "component": "Transform"},
          "spawn": {"prefab": "prefabs/spark.json"}, "many": [{"ref": "Other"}, null]}}],
       "children": [{"name": "Child", "active": false}]},
      {"name": "Other"})"));
    Play();
    auto root = GameObject::Find("Root");
    ASSERT_TRUE(root);
    auto e = root->GetComponent<Everything>();
    ASSERT_TRUE(e);
    // The component's copy of speed taken on waking is already the file's 2.5, so the fields were
    // set before that callback ran.
    EXPECT_FLOAT_EQ(e->seenInAwake, 2.5f);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 7);
    EXPECT_EQ(e->label, "hi");
    EXPECT_EQ(e->offset, Vector3(1, 0, -1));
    EXPECT_NEAR(e->tint.r, 1.f, 1e-6);
    // The last two hex digits are alpha: 80 is 128, so the value is 128 / 255, about 0.502.
    EXPECT_NEAR(e->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(e->mood, Mood::Wild);
    EXPECT_EQ(e->weights, (std::vector<float>{0.5f, 1.f}));
    EXPECT_TRUE(e->target == GameObject::Find("Other"));
    ASSERT_TRUE(e->anchor);
    EXPECT_EQ(e->anchor->gameObject().name, "Child");
    // The child is switched off in the file, and the reference still found it: resolving a path
    // does not skip inactive objects.
    EXPECT_FALSE(e->anchor->gameObject().activeSelf());
    ASSERT_TRUE(e->spawn);
    EXPECT_EQ(e->spawn->layer(), 3);
    EXPECT_FALSE(GameObject::Find("Spark"));  // templates are not part of the scene
    ASSERT_EQ(e->many.size(), 2u);
    EXPECT_TRUE(e->many[0] == GameObject::Find("Other"));
    // A null in the list keeps its slot as an empty reference, which is why the size above is 2
    // and not 1.
    EXPECT_FALSE(e->many[1]);
    EXPECT_EQ(root->layer(), 4);
    // The file gives scale as the single number 2, which stands for all three axes.
    EXPECT_EQ(root->transform().localScale(), Vector3(2));
    // A quarter turn about Y points forward along +X; the tolerance allows for rounding in the
    // rotation.
    EXPECT_NEAR(root->transform().forward().x, 1.f, 1e-5);
    // The template copies like any object.
    auto copy = Instantiate(*e->spawn);
    EXPECT_EQ(copy->layer(), 3);
    // Unlike the template it was made from, the copy is in the scene and can be found, under the
    // template's name with "(Clone)" added.
    EXPECT_TRUE(GameObject::Find("Spark(Clone)"));
}

// Places the same prefab twice, once with overrides and once bare, so that anything leaking from
// one instance into the other or into the shared prefab shows up on the bare one.
TEST_F(SceneFilesTest, PrefabInstancesTakeOverridesAndKeepInternalReferences) {
    WriteProject({"scenes/a.json"});
    // Inside a prefab a ref starts below the prefab's root: "Arm/Hand", not "Dancer/Arm/Hand".
    // That lets it hold for an instance under another name.
    Write("prefabs/dancer.json", Prefab(R"(
      {"name": "Dancer", "components": [{"type": "Everything", "fields": {"speed": 1, "target": {"ref": "Arm/Hand"}}}],
       "children": [{"name": "Arm", "children": [{"name": "Hand",
          "components": [{"type": "Everything", "fields": {"label": "hand"}}]}]}]})"));
    // Override paths also start below the instance's root, and the empty path is the root itself.
    // "Arm" has two entries, one switching it off and one adding a component, and both must take
    // effect. The ref inside the added component is written from the scene's root instead, with
    // the instance's new name "FatGuy" in front.
    Write("scenes/a.json", Scene(R"(
      {"prefab": "prefabs/dancer.json", "name": "FatGuy", "transform": {"position": [0, 0, 5]},
       "overrides": [{"path": "", "component": "Everything", "fields": {"speed": 3}},
                     {"path": "Arm/Hand", "component": "Everything", "fields": {"label": "big hand"}},
                     {"path": "Arm", "active": false},
                     {"path": "Arm", "components": [{"type": "Everything",
                        "fields": {"label": "added", "target": {"ref": "FatGuy/Arm/Hand"}}}]}]},
      {"prefab": "prefabs/dancer.json"})"));
    Play();
    auto fat = GameObject::Find("FatGuy");
    ASSERT_TRUE(fat);
    auto e = fat->GetComponent<Everything>();
    EXPECT_FLOAT_EQ(e->speed, 3);
    // The position comes from the instance's own entry in the scene; the prefab gives none.
    EXPECT_EQ(fat->transform().position(), Vector3(0, 0, 5));
    ASSERT_TRUE(e->target);
    EXPECT_EQ(e->target->path(), "FatGuy/Arm/Hand");  // its own hand, not the other dancer's
    EXPECT_EQ(e->target->GetComponent<Everything>()->label, "big hand");
    EXPECT_FALSE(fat->transform().Find("Arm")->gameObject().activeSelf());
    // An override may add components to a part; their references are the scene's paths.
    auto added = fat->transform().Find("Arm")->GetComponent<Everything>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->label, "added");
    ASSERT_TRUE(added->target);
    EXPECT_EQ(added->target->path(), "FatGuy/Arm/Hand");
    // The second instance keeps the prefab's name and values: speed is still 1, the target is its
    // own hand, and its arm has no added component.
    auto plain = GameObject::Find("Dancer");
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->GetComponent<Everything>()->speed, 1);
    EXPECT_EQ(plain->GetComponent<Everything>()->target->path(), "Dancer/Arm/Hand");
    EXPECT_FALSE(plain->transform().Find("Arm")->GetComponent<Everything>());
}

// The build file has two lists. Scenes in "extraScenes" can be loaded by index or name, but the
// scene count leaves them out.
TEST_F(SceneFilesTest, ExtraScenesOfTheBuildFileFollowThePlayOrderUncounted) {
    WriteProject({"scenes/a.json"});
    Write("build.json", R"({"format": "orbdance-build", "version": 1,
        "scenes": [{"name": "Boot", "file": "scenes/a.json"}, {"name": "Level1", "file": "scenes/a.json"}],
        "extraScenes": [{"name": "Tank", "file": "scenes/b.json"}]})");
    Write("scenes/a.json", Scene(R"({"name": "A"})"));
    Write("scenes/b.json", Scene(R"({"name": "B"})"));
    auto project = content::LoadContentProject(dir_.path());
    // The play order takes indices 0 and 1, so the first extra scene gets 2.
    EXPECT_EQ(content::FindScene(project, "Tank"), 2);
    // A number given as text is accepted as an index; no scene here is named "2".
    EXPECT_EQ(content::FindScene(project, "2"), 2);
    engine_.SetBuildList(content::MakeBuildList(project));
    // Still 2 although index 2 exists and is loaded next, so code that walks scenes up to this
    // count never reaches the extras.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    engine_.LoadSceneNow(2);
    EXPECT_TRUE(GameObject::Find("B"));

    // One name space over both lists.
    Write("build.json", R"({"format": "orbdance-build", "version": 1,
        "scenes": [{"name": "Tank", "file": "scenes/a.json"}], "extraScenes": [{"name": "Tank", "file": "scenes/b.json"}]})");
    std::vector<content::ContentProblem> problems;
    // Problems are collected in the vector here, so the test can check that the clash is reported
    // once, and against the extra entry rather than the play order's.
    content::ReadContentProject(dir_.path(), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].ToString().find("build.json:/extraScenes/0: two scenes are named 'Tank'"),
              std::string::npos)
        << problems[0].ToString();
}

// A reference that cannot be resolved does not fail the load, unlike the mistakes in
// AuthoringMistakesFailTheLoadWithFileAndPath: the field stays empty and an error is logged.
TEST_F(SceneFilesTest, MissingReferenceLoadsEmptyAndLogsFileAndPath) {
    WriteProject({"scenes/a.json"});
    Write("scenes/a.json", Scene(R"({"name": "A", "components": [{"type": "Everything", "fields": {
        "target": {"ref": "Nowhere"}, "anchor": {"ref": "A", "component": "Everything"}}}]})"));
    Play();
    auto e = GameObject::Find("A")->GetComponent<Everything>();
    EXPECT_FALSE(e->target);
    EXPECT_EQ(log_.Count(LogLevel::Error,
                         "scenes/a.json:/objects/0/components/0/fields/target: no object at 'Nowhere'"),
              1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "fields/anchor"), 1);  // an Everything is not a Transform
    // The scene must also get through a frame with those references empty.
    Frames(1);
}

// Parsed documents are kept for the process; a load must still build what the file says now.
TEST_F(SceneFilesTest, EveryLoadBuildsTheFileAsItIsNow) {
    WriteProject({"scenes/a.json"});
    // The file's text differs only in the number spliced in, so 7 and 9 give texts of the same
    // length. A change check that went by size alone would miss the edit.
    auto withCount = [](int n) {
        return Scene(R"({"name": "A", "components": [{"type": "Everything", "fields": {"count": )" +
                     std::to_string(n) + "}}]}");
    };
    auto countNow = [&] {
        Play();
        return GameObject::Find("A")->GetComponent<Everything>()->count;
    };
    // CheckScene returns its errors where LoadScene throws them. The loader is new on each call,
    // so nothing it might hold itself can carry over from one check to the next.
    auto errorsNow = [](const content::ContentFiles& files) {
        return content::SceneLoader(files).CheckScene("scenes/a.json").errors.size();
    };
    Write("scenes/a.json", withCount(7));
    EXPECT_EQ(countNow(), 7);
    // The same text again: a repeated load must give the same result as the first.
    EXPECT_EQ(countNow(), 7);
    Write("scenes/a.json", withCount(9));
    EXPECT_EQ(countNow(), 9);
    // Text cut off in the middle must give an error even though good documents were read from this
    // path before, and once the good text is back, the error must not linger.
    Write("scenes/a.json", R"({"format": )");
    const content::ContentFiles disk(dir_.path());
    EXPECT_EQ(errorsNow(disk), 1u);
    Write("scenes/a.json", withCount(7));
    EXPECT_EQ(countNow(), 7);

    // Two sets of files in memory under one path, each seen as it is.
    content::MemoryContentFiles good, bad;
    good.Set("scenes/a.json", withCount(1));
    bad.Set("scenes/a.json", R"({"format": "orbdance-scene", "version": 1, "objects": 3})");
    // Good, bad, good again under one path: documents remembered by path alone would give one set
    // of files the other's answer.
    EXPECT_EQ(errorsNow(good), 0u);
    EXPECT_EQ(errorsNow(bad), 1u);
    EXPECT_EQ(errorsNow(good), 0u);
    // Anything after the end of the document makes the whole file malformed, even when the part
    // before it is complete.
    good.Set("scenes/a.json", withCount(1) + " x");
    EXPECT_EQ(errorsNow(good), 1u);
}

struct BadCase {
    const char* name;
    const char* sceneObjects;  // or a whole file when it does not start with '{"name'
    const char* expected;      // "file:path: message" fragment
};

// Here each mistake has to stop the load with a ContentError whose text leads the author to the
// spot.
TEST_F(SceneFilesTest, AuthoringMistakesFailTheLoadWithFileAndPath) {
    // The two prefabs contain each other, loop_a directly and loop_b through a child, so expanding
    // either would never end without a check for cycles.
    Write("prefabs/loop_a.json", Prefab(R"({"prefab": "prefabs/loop_b.json"})"));
    Write("prefabs/loop_b.json", Prefab(R"({"name": "B", "children": [{"prefab": "prefabs/loop_a.json"}]})"));
    const BadCase cases[] = {
        {"malformed", "RAW{\"format\": ", "scenes/a.json:/: malformed JSON"},
        {"unknown type", R"({"name": "A", "components": [{"type": "Nope"}]})",
         "scenes/a.json:/objects/0/components/0/type: unknown component type 'Nope'"},
        {"unknown field", R"({"name": "A", "components": [{"type": "Everything", "fields": {"sped": 1}}]})",
         "/objects/0/components/0/fields/sped: unknown field 'sped' of Everything"},
        {"wrong type", R"({"name": "A", "components": [{"type": "Everything", "fields": {"count": "x"}}]})",
         "/objects/0/components/0/fields/count: expected an integer, got a text"},
        {"bad enum", R"({"name": "A", "components": [{"type": "Everything", "fields": {"mood": "Sad"}}]})",
         "fields/mood: unknown Mood 'Sad'"},
        {"bad vector", R"({"name": "A", "transform": {"position": [1, 2]}})",
         "/objects/0/transform/position: expected a 3D vector"},
        {"unknown key", R"({"name": "A", "colour": 1})", "/objects/0/colour: unknown key 'colour'"},
        {"missing prefab", R"({"prefab": "prefabs/none.json"})",
         "cannot read content file 'prefabs/none.json'"},
        {"escaping path", R"({"prefab": "../secret.json"})", "leaves the content directory"},
        {"cyclic prefab", R"({"prefab": "prefabs/loop_a.json"})", "cyclic prefab"},
        {"no name", R"({"layer": 1})", "/objects/0: an object needs a \"name\""},
    };
    for (const auto& c : cases) {
        std::string text = c.sceneObjects;
        // A text starting with RAW is written as the whole file without those three letters; any
        // other text is an object list and gets wrapped by Scene.
        Write("scenes/a.json", text.rfind("RAW", 0) == 0 ? text.substr(3) : Scene(text));
        engine::content::ContentFiles files(dir_.path());
        engine::content::SceneLoader loader(files);
        try {
            loader.LoadScene("scenes/a.json");
            // Reached only if LoadScene did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const engine::content::ContentError& e) {
            // The problems are joined into one text, so a case passes if any of them holds the
            // expected fragment; further problems beside it are not an error here.
            std::string all;
            for (auto& p : e.problems()) all += p.ToString() + "\n";
            EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << "\n" << all;
        }
    }
}

// Loads a scene, writes it out, loads what was written and writes that out again.
TEST_F(SceneFilesTest, RoundTripKeepsTheTreeAndFieldValues) {
    WriteProject({"scenes/a.json"});
    Write("scenes/a.json", Scene(R"(
      {"name": "Root", "layer": 2, "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [1, 2, 3]},
       "components": [{"type": "Everything", "enabled": false, "fields": {"count": 3, "mood": "Wild",
          "tint": [0.25, 0.5, 1, 1], "target": {"ref": "Root/Kid"}, "anchor": {"ref": "Root/Kid", "component": "Transform"}}}],
       "children": [{"name": "Kid", "active": false}]})"));
    Play();
    auto first = engine::content::WriteSceneFile(SceneManager::GetActiveScene());
    Write("scenes/a.json", first.dump(2));
    Play();
    auto second = engine::content::WriteSceneFile(SceneManager::GetActiveScene());
    // The two written forms are compared with each other, not with the text above, since the
    // writer need not spell values as that text does. They would also match if the writer dropped
    // the same field both times, so the lines below check values on the reloaded objects.
    EXPECT_EQ(first, second);
    auto root = GameObject::Find("Root");
    auto e = root->GetComponent<Everything>();
    EXPECT_FALSE(e->enabled());
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->target->name, "Kid");
    EXPECT_EQ(root->layer(), 2);
}

// Expects problems from three files in one run: the first does not hide the rest. The scenes come
// in project order, then the prefab, which is checked although no scene uses it. The unresolved
// reference, which a load only logs, counts as a problem here.
TEST_F(SceneFilesTest, ValidatorReportsEveryProblemOfAllContent) {
    WriteProject({"scenes/a.json", "scenes/b.json"});
    Write(
        "scenes/a.json",
        Scene(
            R"({"name": "A", "components": [{"type": "Everything", "fields": {"target": {"ref": "Gone"}}}]})"));
    Write("scenes/b.json", Scene(R"({"name": "B", "components": [{"type": "Nope"}]})"));
    Write("prefabs/p.json", Prefab(R"({"name": "P", "layer": 40})"));
    auto problems = engine::content::ValidateContent(dir_.path());
    std::vector<std::string> lines;
    for (auto& p : problems) lines.push_back(p.ToString());
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("scenes/a.json:/objects/0/components/0/fields/target: no object at 'Gone'"),
              std::string::npos);
    EXPECT_NE(lines[1].find("scenes/b.json:/objects/0/components/0/type"), std::string::npos);
    EXPECT_NE(lines[2].find("prefabs/p.json:/root/layer: layer 40 is outside 0..31"), std::string::npos);
    // The new project no longer lists the two bad scenes. The prefab was reported without anything
    // naming it, so it has to be deleted before the result can be empty.
    WriteProject({"scenes/ok.json"});
    Write("scenes/ok.json", Scene(R"({"name": "Fine"})"));
    std::filesystem::remove(dir_.path() / "prefabs/p.json");
    EXPECT_TRUE(engine::content::ValidateContent(dir_.path()).empty());
}

}  // namespace

namespace {

struct Guarded : engine::Component {
    float radius_ = 1;
    float radius() const { return radius_; }
    // The check comes before the assignment, so a refused value leaves the old radius in place.
    void SetRadius(float r) {
        if (r < 0) throw std::invalid_argument("a radius must not be negative");
        radius_ = r;
    }
};

TEST_F(SceneFilesTest, ASetterThatRefusesAValueIsAProblemOfThatField) {
    // A static initialiser runs once per process. Registering the same type again throws, which
    // would break this test when it is repeated in one run. The comma expression just gives the
    // static a value.
    static const bool once = (engine::content::Register<Guarded>("GuardedRadius")
                                  .Property<float>("radius", &Guarded::radius, &Guarded::SetRadius),
                              true);
    (void)once;
    Write("scenes/a.json",
          Scene(R"({"name": "A", "components": [{"type": "GuardedRadius", "fields": {"radius": -1}}]})"));
    engine::content::ContentFiles files(dir_.path());
    try {
        // The -1 gets as far as SetRadius, whose std::invalid_argument comes out as a
        // ContentError: the exception's text becomes the message, with the field's file and path
        // in front.
        engine::content::SceneLoader(files).LoadScene("scenes/a.json");
        ADD_FAILURE() << "loaded";
    } catch (const engine::content::ContentError& e) {
        EXPECT_EQ(e.problems().at(0).ToString(),
                  "scenes/a.json:/objects/0/components/0/fields/radius: a radius must not be negative");
    }
}

}  // namespace
