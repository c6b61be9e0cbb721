// The order in which the frame reaches Start, FixedUpdate, Update and LateUpdate, and which
// changes made during a walk that walk still sees: persistent scene first, then objects in
// creation order (not hierarchy order), components in the order they were added.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component_types.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

std::vector<std::string>* walkJournal = nullptr;

class OrderWalker : public Component {
public:
    std::string tag;
    std::function<void()> onStart, onUpdate;  // each runs once
    static void RunOnce(std::function<void()>& action) {
        if (auto run = std::exchange(action, nullptr)) run();
    }
    void Note(const char* what) {
        if (walkJournal) walkJournal->push_back(tag + "." + what);
    }

protected:
    void Start() override {
        Note("S");
        RunOnce(onStart);
    }
    void FixedUpdate() override { Note("F"); }
    void LateUpdate() override { Note("L"); }

private:
    void Update() override {
        Note("U");
        RunOnce(onUpdate);
    }
};

// Has none of the per-frame hooks: never reached by them, started all the same.
class OrderQuiet : public Component {
public:
    bool began = false;

protected:
    void Start() override { began = true; }
};

const bool registeredFrameWalkOrderTest = [] {
    ComponentTypes::Register<OrderWalker>("FrameWalkOrderWalker");
    return true;
}();

class FrameWalkOrderTest : public testing_support::EngineTest {
protected:
    FrameWalkOrderTest() { walkJournal = &events; }
    ~FrameWalkOrderTest() override { walkJournal = nullptr; }
    std::vector<std::string> events;

    static Ref<OrderWalker> g() { return GameObject::Find("g")->GetComponent<OrderWalker>(); }
    static Ref<OrderWalker> Make(const std::string& name, Transform* parent = nullptr) {
        auto w = GameObject::Create(name, parent)->AddComponent<OrderWalker>();
        w->tag = name;
        return w;
    }
    // One frame of exactly one fixed step; returns what it called.
    std::vector<std::string> Frame() {
        events.clear();
        engine_.Step(0.02);
        return events;
    }
    using Calls = std::vector<std::string>;
};

TEST_F(FrameWalkOrderTest, ChangesDuringUpdateShowWhereTheyLieInTheWalk) {
    Ref<OrderWalker> a, b, c, d, e, f, h;
    LoadScene([&](Scene&) {
        a = Make("a");
        b = Make("b");
        c = Make("c", &b->transform());
        d = Make("d");
        e = Make("e");
        e->gameObject().SetActive(false);
        f = Make("f");
        f->SetEnabled(false);
        h = Make("h");
    });
    // The first frame's fixed step comes before any Start.
    EXPECT_EQ(Frame(), (Calls{"a.S", "b.S", "c.S", "d.S", "h.S", "a.U", "b.U", "c.U", "d.U", "h.U", "a.L",
                              "b.L", "c.L", "d.L", "h.L"}));
    h->SetEnabled(false);
    a->onUpdate = [&] {
        d->transform().SetParent(&a->transform());  // hierarchy order does not move it
        b->gameObject().SetActive(false);           // b and its child c skip at once
        e->gameObject().SetActive(true);            // not started: waits for the next frame
        f->SetEnabled(true);                        // the same
        h->SetEnabled(true);                        // started before and later in the walk: runs now
        Make("g");                                  // made during the walk: next frame
        auto a2 = a->gameObject().AddComponent<OrderWalker>();
        a2->tag = "a2";
    };
    EXPECT_EQ(Frame(), (Calls{"a.F", "b.F", "c.F", "d.F", "a.U", "d.U", "h.U", "a.L", "d.L", "h.L"}));
    EXPECT_EQ(Frame(), (Calls{"a.F", "d.F", "h.F", "a2.S", "e.S",  "f.S", "g.S", "a.U", "a2.U", "d.U", "e.U",
                              "f.U", "h.U", "g.U", "a.L",  "a2.L", "d.L", "e.L", "f.L", "h.L",  "g.L"}));

    // Destroying and disabling ones ahead in the walk; a deferred destroy still updates.
    e->onUpdate = [&] {
        DestroyImmediate(f->gameObject());
        Destroy(*a->gameObject().GetComponents<OrderWalker>()[1]);
    };
    h->onUpdate = [&] { g()->SetEnabled(false); };
    EXPECT_EQ(Frame(), (Calls{"a.F", "a2.F", "d.F", "e.F", "f.F", "h.F", "g.F", "a.U", "a2.U", "d.U", "e.U",
                              "h.U", "a.L", "a2.L", "d.L", "e.L", "h.L"}));
    EXPECT_EQ(Frame(),
              (Calls{"a.F", "d.F", "e.F", "h.F", "a.U", "d.U", "e.U", "h.U", "a.L", "d.L", "e.L", "h.L"}));
}

TEST_F(FrameWalkOrderTest, KeptObjectsComeFirstAndCopiesJoinAtTheEnd) {
    Ref<OrderWalker> a, b, c;
    LoadScene([&](Scene&) {
        a = Make("a");
        b = Make("b");
        c = Make("c");
    });
    Frame();
    DontDestroyOnLoad(c->gameObject());
    Ref<GameObject> copy = Instantiate(a->gameObject());
    copy->GetComponent<OrderWalker>()->tag = "copy";
    EXPECT_EQ(Frame(), (Calls{"c.F", "a.F", "b.F", "copy.S", "c.U", "a.U", "b.U", "copy.U", "c.L", "a.L",
                              "b.L", "copy.L"}));
    // A load keeps only the persistent object; the new scene's objects follow it.
    engine_.SetBuildList({{"Next", [&](Scene&) { Make("n"); }}});
    engine_.LoadSceneNow(0);
    EXPECT_EQ(Frame(), (Calls{"c.F", "n.S", "c.U", "n.U", "c.L", "n.L"}));
}

TEST_F(FrameWalkOrderTest, StartsAddedDuringTheStartWalkJoinItOnlyAhead) {
    Ref<OrderWalker> a, b, c;
    LoadScene([&](Scene&) {
        a = Make("a");
        b = Make("b");
        c = Make("c");
    });
    b->onStart = [&] {
        a->gameObject().AddComponent<OrderWalker>()->tag = "behind";  // a was passed: next frame
        b->gameObject().AddComponent<OrderWalker>()->tag = "same";    // later on b itself: now
        c->gameObject().AddComponent<OrderWalker>()->tag = "ahead";   // c lies ahead: now
        Make("new");                                                  // made during the walk: next frame
    };
    EXPECT_EQ(Frame(), (Calls{"a.S", "b.S", "same.S", "c.S", "ahead.S", "a.U", "b.U", "same.U", "c.U",
                              "ahead.U", "a.L", "b.L", "same.L", "c.L", "ahead.L"}));
    const Calls second = Frame();
    EXPECT_EQ(Calls(second.begin(), second.begin() + 7),
              (Calls{"a.F", "b.F", "same.F", "c.F", "ahead.F", "behind.S", "new.S"}));
}

TEST_F(FrameWalkOrderTest, ComponentsWithoutPerFrameHooksStillStart) {
    Ref<OrderQuiet> quiet;
    LoadScene([&](Scene&) {
        quiet = GameObject::Create("q")->AddComponent<OrderQuiet>();
        quiet->SetEnabled(false);
    });
    engine_.StepFrames(3, 0.02);
    EXPECT_FALSE(quiet->began);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->began);
    Frame();
    EXPECT_TRUE(quiet->began);
    EXPECT_TRUE(quiet->started());
}

}  // namespace
