/*
 * Checks when limbs are solved within a frame, in what order, and what one broken limb does to the
 * rest. The tests build scenes with the shared fixture, change targets or component state, run
 * single frames and compare the end bone's world position with the goal. A small component stands
 * in for game code that moves a target during the frame. Where two chains share the same bones,
 * the final pose shows which of them was solved last.
 */
#include "engine/ik/limb_ik_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "ik_fixture.h"

using namespace engine;
using ik_test::IkTest;

namespace {

// Moves a transform from game code at a chosen point of the frame.
struct Mover : Component {
    // The target to move; it must be set before the first frame, as both callbacks use it without
    // a check.
    Ref<Transform> what;
    Vector3 to{0, 0, 0};
    // Picks the one callback that writes, so each run tests a single moment of the frame.
    bool late = false;
    void Update() override {
        if (!late) what->SetPosition(to);
    }
    void LateUpdate() override {
        if (late) what->SetPosition(to);
    }
};

TEST_F(IkTest, SolvesAfterUpdateAndAfterAnimationCallbacksInTheSameFrame) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "moved in LateUpdate" : "moved in Update");
        ik_test::Limb limb;
        Ref<Mover> mover;
        LoadScene([&](Scene&) {
            limb = ik_test::MakeLimb();
            mover = GameObject::Create("Mover")->AddComponent<Mover>();
            mover->what = limb.target;
            mover->late = late;
        });
        // The second goal shows a solve that runs too early: the end would still be at the first
        // goal, about 1.6 away. Both goals are within the reach of 2.
        for (const Vector3 goal : {Vector3(1, 1, 0), Vector3(-0.5f, 1.2f, 0.4f)}) {
            mover->to = goal;
            Frames(1);
            EXPECT_LT(glm::distance(limb.end->position(), goal), 1e-3f);
        }
    }
}

TEST_F(IkTest, ABrokenChainLogsOneErrorAndTheOthersStillSolve) {
    // Each case breaks a healthy limb in its own way and names the text its error must contain.
    struct Case {
        std::string name;
        std::function<void(ik_test::Limb&)> breakIt;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"no target", [](ik_test::Limb& l) { l.ik->target = nullptr; },
         "LimbIK target: a reference to Transform is not set"},
        {"destroyed target", [](ik_test::Limb& l) { DestroyImmediate(l.target->gameObject()); },
         "LimbIK target: the Transform has been destroyed"},
        {"no middle bone", [](ik_test::Limb& l) { l.ik->middle = nullptr; }, "LimbIK middle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ik_test::Limb broken, before, after;
        LoadScene([&](Scene&) {
            // The broken limb is made between two sound ones, so a pass that stopped at the error
            // would leave the last one unsolved.
            before = ik_test::MakeLimb("Before");
            broken = ik_test::MakeLimb("Broken");
            after = ik_test::MakeLimb("After");
        });
        for (auto* l : {&before, &after}) l->target->SetPosition({1, 1, 0});
        c.breakIt(broken);
        log_.Clear();
        Frames(1);
        // One error in total, and one match for both the fragment and the object's name, means a
        // single message carries both.
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error, c.fragment), 1)
            << (log_.lines().empty() ? "" : log_.lines()[0].text);
        EXPECT_EQ(log_.Count(LogLevel::Error, "'Broken'"), 1);
        for (auto* l : {&before, &after})
            EXPECT_LT(glm::distance(l->end->position(), Vector3(1, 1, 0)), 1e-3f);
    }
}

TEST_F(IkTest, OnlyEnabledChainsOnActiveObjectsSolveInCreationOrder) {
    // Two chains drive one limb to different goals: the one made last has the last word,
    // even when the first one wakes up later.
    ik_test::Limb limb;
    // Made after the first chain and active from the start, while the first chain's holder is
    // switched on only after loading. Ordering by activation would therefore put the first chain
    // last and leave the end at (-1, 1, 0).
    Ref<LimbIK> second;
    Ref<GameObject> firstHolder;
    LoadScene([&](Scene&) {
        limb = ik_test::MakeLimb();
        firstHolder = GameObject::Create("FirstHolder");
        firstHolder->SetActive(false);
        auto first = firstHolder->AddComponent<LimbIK>();
        first->upper = limb.upper;
        first->middle = limb.middle;
        first->end = limb.end;
        first->target = GameObject::Create("FirstTarget")->transform();
        first->target->SetPosition({-1, 1, 0});
        second = GameObject::Create("SecondHolder")->AddComponent<LimbIK>();
        second->upper = limb.upper;
        second->middle = limb.middle;
        second->end = limb.end;
        second->target = GameObject::Create("SecondTarget")->transform();
        second->target->SetPosition({1, 1, 0});
    });
    // The fixture's own chain drives the same bones, so it is switched off to leave just the two
    // under test.
    limb.ik->SetEnabled(false);
    limb.target->SetPosition({0, 0, 1});
    firstHolder->SetActive(true);
    Frames(1);
    EXPECT_LT(glm::distance(limb.end->position(), Vector3(1, 1, 0)), 1e-3f);

    // Deactivates the object rather than the component; with this chain out, the first chain's
    // goal decides the pose.
    second->gameObject().SetActive(false);
    Frames(1);
    EXPECT_LT(glm::distance(limb.end->position(), Vector3(-1, 1, 0)), 1e-3f);

    // Now the component switch is tried the other way: the fixture's chain comes back by
    // SetEnabled alone, and the end goes to its goal.
    firstHolder->SetActive(false);
    limb.ik->SetEnabled(true);
    Frames(1);
    EXPECT_LT(glm::distance(limb.end->position(), Vector3(0, 0, 1)), 1e-3f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
