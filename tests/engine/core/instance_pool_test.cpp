// Copies made ahead and handed out later play as copies made at hand-out: nothing of a held
// copy runs or shows, and a taken one joins the scene's list and the frame's walk where a
// fresh Instantiate would.
#include "engine/core/instance_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_types.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

std::vector<std::string>* poolJournal = nullptr;

class PoolRecorder : public Component {
public:
    std::string tag;
    Ref<GameObject> part;  // a child of the template: the copy's own child after copying
    void Note(const char* what) {
        if (poolJournal) poolJournal->push_back(tag + "." + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Update() override { Note("Update"); }
};

const bool registeredPoolTest = [] {
    ComponentTypes::AddReferenceField(ComponentTypes::Register<PoolRecorder>("PoolTestRecorder"),
                                      &PoolRecorder::part);
    return true;
}();

class InstancePoolTest : public testing_support::EngineTest {
protected:
    InstancePoolTest() { poolJournal = &events; }
    ~InstancePoolTest() override { poolJournal = nullptr; }
    std::vector<std::string> events;

    // A template in the asset scene, as a loaded prefab is.
    Ref<GameObject> MakeTemplate(const std::string& tag) {
        Scene* outer = engine_.SetBuildingScene(&engine_.assetScene());
        Ref<GameObject> t = GameObject::Create("Dancer");
        Ref<GameObject> part = GameObject::Create("Arm", &t->transform());
        auto r = t->AddComponent<PoolRecorder>();
        r->tag = tag;
        r->part = part;
        engine_.SetBuildingScene(outer);
        return t;
    }
    static std::vector<std::string> RootNames(const Scene& scene) {
        std::vector<std::string> names;
        for (const auto& root : scene.GetRootGameObjects()) names.push_back(root->name);
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(InstancePoolTest, ATakenCopyArrivesAsAFreshCopyWould) {
    Ref<GameObject> tmpl = MakeTemplate("t");
    InstancePool pool;
    int held = 0;
    const EventHandlerId heldHandler = engine_.objectHeld.Add([&](GameObject&) { ++held; });
    LoadScene([&](Scene&) {
        GameObject::Create("Before");
        pool.Fill(*tmpl, 2);
    });
    engine_.objectHeld.Remove(heldHandler);
    EXPECT_EQ(held, 2);
    EXPECT_EQ(pool.held(), 2);
    Frames(2);
    // Held: not created, not walked, not listed, not found.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(RootNames(engine_.activeScene()), (Names{"Before"}));
    EXPECT_FALSE(GameObject::Find("Dancer(Clone)"));

    GameObject::Create("After");
    const Vector3 at(1.5f, -2.f, 3.f);
    const Quaternion turn = glm::angleAxis(0.5f, Vector3(0, 1, 0));
    Ref<GameObject> taken = pool.Take(*tmpl, at, turn);
    Ref<GameObject> fresh = Instantiate(*tmpl, nullptr, at, turn);
    fresh->GetComponent<PoolRecorder>()->tag = "fresh";
    taken->GetComponent<PoolRecorder>()->tag = "taken";
    EXPECT_EQ(pool.held(), 1);
    EXPECT_EQ(taken->scene(), &engine_.activeScene());
    EXPECT_EQ(RootNames(engine_.activeScene()), (Names{"Before", "After", "Dancer(Clone)", "Dancer(Clone)"}));
    EXPECT_EQ(taken->transform().position(), fresh->transform().position());
    EXPECT_EQ(taken->transform().rotation(), fresh->transform().rotation());
    // References into the template point into the copy, as Instantiate's do.
    Ref<GameObject> part = taken->GetComponent<PoolRecorder>()->part;
    ASSERT_TRUE(part);
    EXPECT_EQ(part->parentObject(), taken.TryGet());

    events.clear();
    Frames(1);
    // Taken before the fresh copy was made: started and updated before it.
    EXPECT_EQ(events, (Names{"taken.Start", "fresh.Start", "taken.Update", "fresh.Update"}));
}

TEST_F(InstancePoolTest, CreationCallbacksRunWhenTakenAndClearDestroysTheHeld) {
    Ref<GameObject> tmpl = MakeTemplate("copy");
    Ref<GameObject> inactive = MakeTemplate("off");
    inactive->SetActive(false);
    InstancePool pool, offPool;
    LoadScene([&](Scene&) {
        pool.Fill(*tmpl, 1);
        offPool.Fill(*inactive, 1);
    });
    Frames(1);
    EXPECT_TRUE(events.empty());
    pool.Take(*tmpl, Vector3(0), IdentityRotation());
    EXPECT_EQ(events, (Names{"copy.Awake", "copy.OnEnable"}));

    // An inactive template's copy arrives inactive, as Instantiate's does: nothing runs.
    events.clear();
    Ref<GameObject> off = offPool.Take(*inactive, Vector3(0), IdentityRotation());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(off->activeSelf());

    // Past what is held, Take copies the template then.
    Ref<GameObject> extra = pool.Take(*tmpl, Vector3(0), IdentityRotation());
    EXPECT_TRUE(extra);
    EXPECT_EQ(events, (Names{"copy.Awake", "copy.OnEnable"}));

    // A refill after takes holds as many again; Clear destroys what is still held.
    pool.Fill(*tmpl, 2);
    EXPECT_EQ(pool.held(), 2);
    Ref<GameObject> first = pool.Take(*tmpl, Vector3(0), IdentityRotation());
    pool.Clear();
    EXPECT_EQ(pool.held(), 0);
    Frames(1);
    EXPECT_TRUE(first);
    EXPECT_EQ(engine_.assetScene().GetRootGameObjects().size(), 2u);  // the two templates
}

}  // namespace
