/*
 * Checks when components get Awake, OnEnable, Start, Update, OnDisable and OnDestroy as objects
 * are created, activated, enabled, copied and destroyed. Recorder components append "tag.callback"
 * strings to a shared journal, which the fixture points at its own events vector, so a test can
 * compare the exact sequence. Tests build their objects inside LoadScene, run frames, and often
 * clear events between stages so that just the next stage is compared. The later tests cover
 * missing references, Instantiate, component searches and the layer range, by way of the log or
 * return values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_types.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Points at the running test's events and is null otherwise, so Note drops anything a Recorder
// reports when no LifecycleTest is alive.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
public:
    std::string tag;
    bool throwInUpdate = false;
    Ref<GameObject> missing;  // stays empty: using it is a missing reference
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + "." + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The note comes before the throw, so a failing Update still shows in the journal and can
        // be counted. The empty reference is what raises the error.
        if (throwInUpdate) missing->SetActive(false);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Runs during static initialisation, before any test body; the bool just gives the initialiser
// something to set. Registration lets Instantiate copy a Recorder, and listing missing as a
// reference field lets the copy point into its own tree.
const bool registeredLifecycleTest = [] {
    ComponentTypes::AddReferenceField(ComponentTypes::Register<Recorder>("Recorder"), &Recorder::missing);
    return true;
}();

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() { journal = &events; }
    // Cleared before events is destroyed and before the base fixture's destructor runs, so
    // callbacks fired during that teardown can't write to a dead vector.
    ~LifecycleTest() override { journal = nullptr; }
    std::vector<std::string> events;

    // The tag is set after AddComponent returns, so a callback fired inside AddComponent would be
    // recorded with an empty tag. Inside LoadScene the callbacks wait for scene activation, and
    // the tag is in place by then.
    static Ref<Recorder> Make(const std::string& name, const std::string& tag, Transform* parent = nullptr) {
        auto go = GameObject::Create(name, parent);
        auto r = go->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }
};

TEST_F(LifecycleTest, SceneObjectsAreAllCreatedBeforeAnyStartsAndStartPrecedesUpdate) {
    LoadScene([](Scene&) {
        Make("A", "a");
        Make("B", "b");
    });
    // Tags are set after AddComponent, so creation callbacks ran at scene activation.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    events.clear();
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.Update",
                                                "b.Update"}));
}

TEST_F(LifecycleTest, NeverActiveObjectHasNotBeenCreatedUntilFirstActivated) {
    Ref<Recorder> r;
    LoadScene([&](Scene&) {
        r = Make("Hidden", "h");
        // Deactivated while the scene is still being built, so activation passes it by and not
        // even Awake has run.
        r->gameObject().SetActive(false);
    });
    Frames(1);
    EXPECT_TRUE(events.empty());
    r->gameObject().SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    events.clear();
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    // Awake is missing the second time: it runs once, on the first activation, while OnEnable and
    // OnDisable follow each later switch.
    EXPECT_EQ(events, (std::vector<std::string>{"h.OnDisable", "h.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    Ref<Recorder> r;
    LoadScene([&](Scene&) {
        r = Make("X", "x");
        r->SetEnabled(false);
    });
    Frames(1);
    // A disabled component on an active object still gets Awake; OnEnable, Start and Update wait
    // until it is enabled.
    EXPECT_EQ(events, (std::vector<std::string>{"x.Awake"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
    Ref<Recorder> child;
    LoadScene([&](Scene&) {
        auto parent = GameObject::Create("P");
        parent->SetActive(false);
        child = Make("C", "c", &parent->transform());
    });
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    child->gameObject().parentObject()->SetActive(true);
    // The child's callbacks run inside the parent's SetActive call. No frame has been stepped yet,
    // which is why neither Start nor Update appears.
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndHandlesTestFalseAfterwards) {
    Ref<Recorder> r;
    LoadScene([&](Scene&) { r = Make("D", "d"); });
    Frames(1);
    events.clear();
    // Kept separately because r can't be used to reach the object once the component is gone.
    Ref<GameObject> go = r->gameObject();
    Destroy(*go);
    EXPECT_TRUE(go);  // still alive until the frame ends
    Frames(1);
    // The object still gets the Update of the frame in which it dies; OnDisable and OnDestroy
    // follow, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"d.Update", "d.OnDisable", "d.OnDestroy"}));
    EXPECT_FALSE(go);
    EXPECT_FALSE(r);
    EXPECT_THROW(static_cast<void>(r->tag), MissingReferenceError);
    EXPECT_FALSE(GameObject::Find("D"));
}

TEST_F(LifecycleTest, DestroyWithDelayCountsScaledTime) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Later"); });
    Destroy(*go, 1.0f);
    Time::SetTimeScale(0.5f);
    // At half speed 1.9 s count as 0.95 s, just short of the 1 s delay. The further 0.2 s bring
    // the total to 2.1 * 0.5 = 1.05 s, which passes it.
    Seconds(1.9);
    EXPECT_TRUE(go);
    Seconds(0.2);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, MissingReferenceInOneStepLogsOneErrorAndEverythingElseRuns) {
    Ref<Recorder> bad, good;
    LoadScene([&](Scene&) {
        bad = Make("Broken", "bad");
        good = Make("Fine", "good");
    });
    bad->throwInUpdate = true;
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Error), 3);
    // Three failing frames give three errors. Since all three counts are 3, each error both names
    // the object and says that the reference is not set.
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Broken'"), 3);
    EXPECT_EQ(log_.Count(LogLevel::Error, "not set"), 3);
    int goodUpdates = 0, badUpdates = 0;
    for (auto& e : events) {
        // The comparison adds 1 when the entry matches and 0 otherwise; Start and the creation
        // callbacks are left out of the count.
        goodUpdates += e == "good.Update";
        badUpdates += e == "bad.Update";
    }
    EXPECT_EQ(goodUpdates, 3);
    EXPECT_EQ(badUpdates, 3);  // the failing component keeps getting its later frames
}

TEST_F(LifecycleTest, InstantiateCopiesTreeCreatesCopiesAndRemapsInternalReferences) {
    Ref<GameObject> original;
    LoadScene([&](Scene&) {
        original = GameObject::Create("Template");
        original->SetLayer(4);
        auto child = GameObject::Create("Child", &original->transform());
        child->transform().SetLocalPosition({0, 1, 0});
        auto r = original->AddComponent<Recorder>();
        r->missing = child;  // reference inside the copied tree
    });
    events.clear();
    auto copy = Instantiate(*original, nullptr, {5, 0, 0}, IdentityRotation());
    EXPECT_EQ(copy->name, "Template(Clone)");
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_EQ(copy->transform().childCount(), 1);
    // The child's local (0, 1, 0) is kept under the copy's root at (5, 0, 0) without rotation,
    // which gives (5, 1, 0).
    EXPECT_EQ(copy->transform().GetChild(0).position(), Vector3(5, 1, 0));
    auto copied = copy->GetComponent<Recorder>();
    ASSERT_TRUE(copied);
    // Must be the copy's own child. A plain copy of the field would still point at the original's
    // child.
    EXPECT_TRUE(copied->missing == Ref<GameObject>(copy->transform().GetChild(0).gameObject()));
    // The tag was never set, hence the bare dot. The original's callbacks were cleared above, so
    // these are the copy's, run within Instantiate itself.
    EXPECT_EQ(events, (std::vector<std::string>{".Awake", ".OnEnable"}));
}

TEST_F(LifecycleTest, InstantiatingAnUnregisteredComponentLogsAndSkipsIt) {
    // Never passed to ComponentTypes::Register. The rest of the object is still copied, and the
    // skipped component costs one logged error.
    struct Plain : Component {};
    Ref<GameObject> original;
    LoadScene([&](Scene&) {
        original = GameObject::Create("T");
        original->AddComponent<Plain>();
    });
    auto copy = Instantiate(*original);
    EXPECT_FALSE(copy->GetComponent<Plain>());
    EXPECT_EQ(log_.Count(LogLevel::Error, "cannot be copied"), 1);
}

TEST_F(LifecycleTest, GetComponentVariantsRespectActivity) {
    LoadScene([](Scene&) {
        auto root = GameObject::Create("Root");
        auto mid = GameObject::Create("Mid", &root->transform());
        auto leaf = GameObject::Create("Leaf", &mid->transform());
        leaf->AddComponent<Recorder>()->tag = "leaf";
        mid->SetActive(false);
    });
    auto root = GameObject::Find("Root");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->GetComponentInChildren<Recorder>());
    EXPECT_TRUE(root->GetComponentInChildren<Recorder>(true));
    auto leafT = root->transform().Find("Mid/Leaf");
    ASSERT_NE(leafT, nullptr);
    EXPECT_FALSE(GameObject::Find("Leaf"));  // inactive in hierarchy
    // Inactive objects on the way up are skipped unless asked for.
    EXPECT_TRUE(leafT->gameObject().GetComponentInParent<Transform>() == &root->transform());
    // With inactive objects included, the search starts at the leaf itself, so it finds the leaf's
    // own Transform before reaching the root's.
    EXPECT_TRUE(leafT->gameObject().GetComponentInParent<Transform>(true) == leafT);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
    // Root alone counts: Mid is inactive, and Leaf is inactive through it. With inactive ones
    // included all three transforms are found.
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 1u);
}

TEST_F(LifecycleTest, LayerOutsideRangeIsRefused) {
    LoadScene([](Scene&) {});
    auto go = GameObject::Create("L");
    EXPECT_THROW(go->SetLayer(32), std::out_of_range);
    EXPECT_THROW(go->SetLayer(-1), std::out_of_range);
    // 31 is the highest layer accepted; 32 and -1 on either side are refused by throwing.
    go->SetLayer(31);
    EXPECT_EQ(go->layer(), 31);
}

}  // namespace
