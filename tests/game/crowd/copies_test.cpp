/*
 * Checks the parts behind the copy dancers: orbs that replay a recorded path some ticks late, the
 * component that deals out their delays, the return to the spawn point on coming close, and the
 * counting of animation loops. Each group has a fixture whose build method makes the objects and
 * keeps references to them for the test. Many results depend on exact tick counts, so frames are
 * stepped in known numbers and the start-up frame is accounted for.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "game/crowd/copy_and_obstacles_spawner.h"
#include "game/crowd/copy_orbs_list_with_random_delay_setter.h"
#include "game/crowd/custom_anim_loops_counter.h"
#include "game/crowd/delayed_copy_orb.h"
#include "game/crowd/fat_guy_copy_destroyer.h"
#include "game/dance/draggable_target.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Notes the main orb's local position on every tick, at the moment the copy reads it (both
// run in the update phase, before tweens move the orb).
class CopyPositionJournal : public Component {
public:
    std::vector<Vector3> seen;

protected:
    void Start() override {
        // Skip(1) drops the first tick, as the copy does, so entry n here is what the copy
        // recorded on its own tick n. AddTo ties the subscription to this component, whose pointer
        // the lambda holds.
        UpdateAsObservable(*this)
            .Skip(1)
            .Subscribe([this] { seen.push_back(transform().localPosition()); })
            .AddTo(*this);
    }
};

class CopiesTest : public testing_support::EngineTest {
protected:
    struct Pair {
        Ref<DraggableTarget> main;
        Ref<CopyPositionJournal> journal;
        Ref<DelayedCopyOrb> copy;
    };
    // A main orb under a dancer and a copy orb under an equivalent parent of a copy dancer.
    Pair MakePair(float delay) {
        Pair p;
        auto dancer = GameObject::Create("FatGuy");
        auto mainObject = GameObject::Create("LeftHandOrb", &dancer->transform());
        mainObject->transform().SetLocalPosition({1.7f, 1, 0});
        p.main = mainObject->AddComponent<DraggableTarget>();
        p.journal = mainObject->AddComponent<CopyPositionJournal>();
        auto copyDancer = GameObject::Create("CopyFatGuy");
        // The offset of 4 shows up in world space only; the tests compare local positions, so it
        // must not matter.
        copyDancer->transform().SetPosition({4, 0, 0});
        auto copyObject = GameObject::Create("LeftHandOrb", &copyDancer->transform());
        p.copy = copyObject->AddComponent<DelayedCopyOrb>();
        p.copy->mainOrb = p.main;
        // Written straight to the field, which lets a test use a negative delay that
        // SetInitialDelay would raise to 0.
        p.copy->InitialDelay = delay;
        return p;
    }
};

// The main orb moved by hand (as a drag does), returning home, and looping its recording.
struct CopyMotion {
    const char* name;
    // Runs before each frame, so a position set here is in place when that frame's tick reads it.
    std::function<void(DraggableTarget&, int frame)> perFrame;
};

TEST_F(CopiesTest, ACopyShowsTheMainOrbKMinusOneTicksLateWhateverTheMainOrbDoes) {
    const std::vector<CopyMotion> motions = {
        {"dragged",
         [](DraggableTarget& orb, int frame) {
             orb.transform().SetLocalPosition(
                 {0.1f * static_cast<float>(frame), 2, 0.01f * static_cast<float>(frame)});
         }},
        {"returning",
         [](DraggableTarget& orb, int frame) {
             // Started once, on frame 0; the orb then moves by itself, and the journal supplies
             // the positions to expect.
             if (frame != 0) return;
             orb.transform().SetLocalPosition({3, 3, 0});
             orb.ReturnToInitialPosition();
         }},
        {"looping",
         [](DraggableTarget& orb, int frame) {
             if (frame != 0) return;
             orb.PositionsHistory = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
             orb.LoopThenSwitchThenLoopFurther(0.5f);
         }},
    };
    for (const CopyMotion& motion : motions) {
        SCOPED_TRACE(motion.name);
        Pair p;
        LoadScene([&](Scene&) { p = MakePair(0.11f); });
        Frames(1);  // start: this frame's tick is the dropped first one
        std::vector<Vector3> shown;
        for (int frame = 0; frame < 60; ++frame) {
            motion.perFrame(*p.main, frame);
            Frames(1);
            shown.push_back(p.copy->transform().localPosition());
        }
        // 0.11 s at 60 fps: the elapsed time passes the delay on the 8th handled tick, so the
        // copy is 7 ticks behind from then on.
        ASSERT_EQ(p.journal->seen.size(), 60u);
        // Index 7 is the 8th tick. At 1/60 s a tick, 6 ticks make 0.1 s and 7 make 0.1167 s, so
        // the 8th is the first to begin with more than 0.11 s elapsed, and it shows entry 0.
        for (std::size_t tick = 7; tick < 60; ++tick) {
            const Vector3 expected = p.journal->seen[tick - 7];
            EXPECT_NEAR(shown[tick].x, expected.x, 1e-5f) << "tick " << tick + 1;
            EXPECT_NEAR(shown[tick].y, expected.y, 1e-5f) << "tick " << tick + 1;
            EXPECT_NEAR(shown[tick].z, expected.z, 1e-5f) << "tick " << tick + 1;
        }
        EXPECT_EQ(shown[6], Vector3(0, 0, 0)) << "the 7th tick still records only";
        // What is left are the entries not yet shown, so the length equals the lag and has not
        // grown over 60 frames.
        EXPECT_EQ(p.copy->copiedHistory().size(), 7u);
    }
}

TEST_F(CopiesTest, ACopyWhoseMainOrbIsMissingOrGoneStandsStillWithOneError) {
    for (const bool destroyMain : {false, true}) {
        SCOPED_TRACE(destroyMain ? "main orb destroyed" : "main orb not set");
        // The counts below are for one pass, so errors from the pass before are cleared.
        log_.Clear();
        Pair p;
        LoadScene([&](Scene&) {
            p = MakePair(0);
            if (!destroyMain) p.copy->mainOrb = nullptr;
        });
        Frames(3);
        if (destroyMain) DestroyImmediate(p.main->gameObject());
        // Taken after the orb is gone, so the next ten frames must not move the copy at all.
        const Vector3 before = p.copy->transform().localPosition();
        Frames(10);
        EXPECT_EQ(p.copy->transform().localPosition(), before);
        EXPECT_EQ(log_.Count(LogLevel::Error, "mainOrb is not set or was destroyed"), 1);
        // The total matches the count for the one message, so thirteen frames bring neither a
        // repeat nor another kind of error.
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    }
}

TEST_F(CopiesTest, TheLagIsAFrameCountFixedWhenTheDelayFirstPasses) {
    struct Case {
        const char* name;
        float delay;
        std::size_t lag;
    };
    // The time elapsed before a tick has to exceed the delay. With 0 the first tick has 0 elapsed
    // and only records, giving a lag of 1; with -1 even the first tick passes, giving 0.
    for (const Case& c : {Case{"no delay: one tick of recording", 0.f, 1},
                          Case{"a negative delay replays the entry just recorded", -1.f, 0},
                          Case{"0.11 s at 60 fps", 0.11f, 7}}) {
        SCOPED_TRACE(c.name);
        Pair p;
        LoadScene([&](Scene&) { p = MakePair(c.delay); });
        Frames(1);
        for (int frame = 0; frame < 20; ++frame) {
            p.main->transform().SetLocalPosition({static_cast<float>(frame), 0, 0});
            Frames(1);
        }
        // A slower frame rate later does not change the count of frames behind.
        for (int frame = 20; frame < 40; ++frame) {
            p.main->transform().SetLocalPosition({static_cast<float>(frame), 0, 0});
            // With a lag of 7 the copy was 7/60 = 0.117 s behind, and this grows to 7/20 = 0.35 s,
            // but it stays 7 frames: frame 20 shows x = 13.
            Frames(1, 1.0 / 20.0);
            EXPECT_EQ(p.copy->transform().localPosition().x,
                      static_cast<float>(frame) - static_cast<float>(c.lag));
        }
        EXPECT_EQ(p.copy->copiedHistory().size(), c.lag);
    }
}

TEST_F(CopiesTest, SetInitialDelayNeverGoesBelowZero) {
    Pair p;
    LoadScene([&](Scene&) { p = MakePair(0); });
    p.copy->SetInitialDelay(-0.5f);
    EXPECT_EQ(p.copy->InitialDelay, 0.f);
    p.copy->SetInitialDelay(0.15f);
    EXPECT_EQ(p.copy->InitialDelay, 0.15f);
}

class DelaySetterTest : public testing_support::EngineTest {
protected:
    std::vector<Ref<CopyOrbsListWithRandomDelaySetter>> setters;
    std::vector<std::vector<Ref<DelayedCopyOrb>>> orbs;

    // Clears the lists first because a test may build several times. The closing frame lets the
    // setters hand their delays to the orbs.
    void BuildCopies(int copies, int orbsEach, bool manual = false, float manualDelay = 0) {
        setters.clear();
        orbs.clear();
        LoadScene([&](Scene&) {
            for (int c = 0; c < copies; ++c) {
                auto dancer = GameObject::Create("Copy" + std::to_string(c));
                auto setter = dancer->AddComponent<CopyOrbsListWithRandomDelaySetter>();
                setter->isManualDelay = manual;
                setter->_initialDelay = manualDelay;
                orbs.emplace_back();
                for (int o = 0; o < orbsEach; ++o) {
                    auto orb =
                        GameObject::Create("Orb", &dancer->transform())->AddComponent<DelayedCopyOrb>();
                    orb->InitialDelay = -7;  // must be replaced
                    setter->copyOrbsList.push_back(orb);
                    orbs.back().push_back(orb);
                }
                setters.push_back(setter);
            }
        });
        Frames(1);
    }
    // Call after BuildCopies: a drawn delay is stored in the same _initialDelay field that holds a
    // manual one.
    std::vector<float> Delays() const {
        std::vector<float> d;
        for (auto& s : setters) d.push_back(s->_initialDelay);
        return d;
    }
};

TEST_F(DelaySetterTest, EachCopyDrawsOneDelayInRangeSharedByItsOrbsAndTheSeedRepeatsThem) {
    // Seeded right before the build, so the forty draws start from a known state.
    Random::InitState(1234);
    BuildCopies(40, 3);
    const std::vector<float> first = Delays();
    for (std::size_t c = 0; c < setters.size(); ++c) {
        EXPECT_GE(first[c], 0.1f);
        EXPECT_LE(first[c], 0.2f);
        for (auto& orb : orbs[c]) EXPECT_EQ(orb->InitialDelay, first[c]);
    }
    // Independent draws: forty copies do not all share one value.
    EXPECT_GT(std::set<float>(first.begin(), first.end()).size(), 30u);

    Random::InitState(1234);
    BuildCopies(40, 3);
    EXPECT_EQ(Delays(), first);
    Random::InitState(99);
    BuildCopies(40, 3);
    EXPECT_NE(Delays(), first);
}

TEST_F(DelaySetterTest, AManualDelayIsKeptAndHandedInClampedAtZero) {
    BuildCopies(1, 2, true, 0.5f);
    EXPECT_EQ(setters[0]->_initialDelay, 0.5f);
    for (auto& orb : orbs[0]) EXPECT_EQ(orb->InitialDelay, 0.5f);
    BuildCopies(1, 2, true, -0.3f);
    for (auto& orb : orbs[0]) EXPECT_EQ(orb->InitialDelay, 0.f);
    BuildCopies(1, 0);  // an empty list only draws
    EXPECT_GE(setters[0]->_initialDelay, 0.1f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

class ReturnToSpawnTest : public testing_support::EngineTest {
protected:
    Ref<GameObject> mover;
    Ref<FatGuyCopyDestroyer> destroyer;
    Ref<CopyAndObstaclesSpawner> spawner;
    int reached = 0;

    // The mover starts 10 units from the copy, so the start-up frame cannot set off the return
    // before the counting listener is added.
    void Build() {
        LoadScene([&](Scene&) {
            auto copy = GameObject::Create("CopyFatGuy");
            copy->transform().SetPosition({0, 0, 0});
            auto spawn = GameObject::Create("Spawn");
            spawn->transform().SetPosition({0, 0, -20});
            mover = GameObject::Create("Mover");
            mover->transform().SetPosition({0, 0, -10});
            destroyer = mover->AddComponent<FatGuyCopyDestroyer>();
            destroyer->copyFatGuy = copy->transform();
            spawner = mover->AddComponent<CopyAndObstaclesSpawner>();
            spawner->copyFatGuySpawner = spawn->transform();
            spawn->transform().SetPosition({0, 0, -20});
        });
        Frames(1);
        destroyer->onReachSilhouette.Add([this] { ++reached; });
        // The spawn point moving later does not move the stored return point.
        GameObject::Find("Spawn")->transform().SetPosition({9, 9, 9});
    }
};

TEST_F(ReturnToSpawnTest, StrictlyUnderThreeUnitsSendsTheObjectBackOnceOnly) {
    Build();
    mover->transform().SetPosition({0, 0, -3});  // exactly 3: not yet
    Frames(3);
    EXPECT_EQ(reached, 0);
    // The distance is sqrt(2.9 x 2.9 + 0.5 x 0.5) = 2.94, just under 3 and mostly height, so the
    // vertical axis counts too.
    mover->transform().SetPosition({0, 2.9f, 0.5f});
    Frames(1);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(mover->transform().position(), Vector3(0, 0, -20));
    // Close again: the watch has ended.
    mover->transform().SetPosition({0, 0, -1});
    Frames(5);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(mover->transform().position(), Vector3(0, 0, -1));
}

TEST_F(ReturnToSpawnTest, DisposeTakesTheReturnOffTheEvent) {
    Build();
    // Only the spawner lets go of the event: reached still goes to 1, while the mover is left at z
    // = -1.
    spawner->Dispose();
    mover->transform().SetPosition({0, 0, -1});
    Frames(1);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(mover->transform().position(), Vector3(0, 0, -1));
}

class LoopsCounterTest : public testing_support::EngineTest {
protected:
    Ref<CustomAnimLoopsCounter> counter;
    int calls = 0;
    // Sets the callback inside the builder, before the first frame, so that no loop can be counted
    // without it.
    void Build(float length) {
        auto controller = std::make_shared<AnimatorController>("Loop");
        controller->AddState("Dance", length);
        LoadScene([&](Scene&) {
            auto object = GameObject::Create("Dancer");
            object->AddComponent<Animator>(controller);
            counter = object->AddComponent<CustomAnimLoopsCounter>();
            counter->OnAnimLoop = [this] {
                ++calls;
                return false;
            };
        });
    }
};

TEST_F(LoopsCounterTest, CountsOneLoopPerStateLengthAndDropsTheOvershoot) {
    Build(0.5f);
    EXPECT_EQ(counter->customAnimationLength(), 0.5f);
    // 0.125 is exact in binary, so four frames sum to 0.5 with no rounding and the fourth is the
    // one that reaches it.
    Frames(3, 0.125);  // the start frame ticks too
    EXPECT_EQ(counter->currentLoopsCount, 0);
    Frames(1, 0.125);  // 0.5 reached: >= counts
    EXPECT_EQ(counter->currentLoopsCount, 1);
    EXPECT_EQ(calls, 1);
    // A frame far past the length still counts one, and the next loop starts from 0.
    Time::SetMaximumDeltaTime(5);
    Frames(1, 2.0);
    EXPECT_EQ(counter->currentLoopsCount, 2);
    // The 2-second frame was four lengths long but added one loop, and its extra 1.5 s is gone.
    // These three frames therefore reach only 0.375.
    Frames(3, 0.125);
    EXPECT_EQ(counter->currentLoopsCount, 2);
    Frames(1, 0.125);
    EXPECT_EQ(counter->currentLoopsCount, 3);
    EXPECT_EQ(calls, 3);
}

TEST_F(LoopsCounterTest, CountsWithoutACallbackAndFailsOnlyItsOwnStepWithoutAnAnimator) {
    Build(0.25f);
    // With no callback the loop is still counted: 2 x 0.125 reaches the length of 0.25.
    counter->OnAnimLoop = nullptr;
    Frames(2, 0.125);
    EXPECT_EQ(counter->currentLoopsCount, 1);
    LoadScene([&](Scene&) { GameObject::Create("Bare")->AddComponent<CustomAnimLoopsCounter>(); });
    Frames(2);
    EXPECT_GE(log_.Count(LogLevel::Error), 1);
}

}  // namespace
