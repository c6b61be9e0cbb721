/*
 * Drives the draggable orb, its screen marker, the tweens that replay a recorded drag and the
 * camera iterator through scripted frames. Each test builds a stage inside LoadScene, runs a
 * frame, then feeds presses, moves and releases or calls the components directly, and checks
 * positions and scales after a known amount of time. Input is set before the Frames call that lets
 * the stage act on it, so the order of those calls is part of each scenario. PositionsHistory is
 * the state most tests share: a drag fills it, and LoopThenSwitchThenLoopFurther plays it back.
 */
#include <gtest/gtest.h>

#include "dance_fixture.h"
#include "engine/tween/tween.h"
#include "support/vector_expectations.h"

using namespace dance_test;

namespace {

// Forwards to the shared helper with a default tolerance of 1e-3. The call inside must stay
// qualified, or the function would call itself.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    testing_support::ExpectNear(actual, expected, tolerance);
}

TEST_F(DanceTest, ADragFollowsTheWallKeepsTheLastSamplesAndShowsTheMarkerGrabbed) {
    LoadScene([&](Scene&) { stage_ = BuildStage(1.f); });
    const double dt = 0.25;
    Frames(1, dt);
    const Vector2 start = ScreenOf(stage_.orb->transform().position());
    Press(start);
    std::vector<Vector3> expected;
    // Twelve drag frames of 0.25 s (3 s), the pointer moving 10 px a frame.
    for (int i = 0; i < 12; ++i) {
        const Vector2 at = start + Vector2(10.f * i, 5.f * i);
        Move(at);
        Frames(1, dt);
        expected.push_back(WallPointUnder(at));
        ExpectNear(stage_.orb->transform().position(), expected.back());
        EXPECT_EQ(stage_.spriteOrb->transform().localScale(), Vector3(2));
        EXPECT_FLOAT_EQ(stage_.marker->color().a, 1.f);
    }
    // floor(1 / 0.25) + 1 = 5 samples: the local positions of the last five frames.
    ASSERT_EQ(stage_.orb->PositionsHistory.size(), 5u);
    // Twelve points were pushed, at indices 0 to 11, so the last five are 7 to 11, oldest first.
    for (int i = 0; i < 5; ++i) ExpectNear(stage_.orb->PositionsHistory[i], expected[7 + i]);
    // The pointer is already here from the last drag frame (i = 11 gives 110, 55), so the release
    // adds no movement of its own.
    Release(start + Vector2(110, 55));
    Frames(1, dt);
    EXPECT_EQ(stage_.spriteOrb->transform().localScale(), Vector3(0));
    EXPECT_FLOAT_EQ(stage_.marker->color().a, 0.5f);
    EXPECT_FALSE(stage_.orb->IsTargetMoving);
    EXPECT_TRUE(stage_.orb->LoopingTween.isActive());
}

TEST_F(DanceTest, ReleaseRunsOneClosedPassAtConstantSpeedThenLoopsTheRecordingOfThatMoment) {
    LoadScene([&](Scene&) { stage_ = BuildStage(2.f); });
    Frames(1);
    int loopsEnded = 0, released = 0;
    stage_.orb->OnLoopsEnd.Add([&] { ++loopsEnded; });
    stage_.orb->OnOrbReleased.Add([&](DraggableTarget&) { ++released; });
    // Two samples a and b, released at b: the pass goes b -> a -> b in 2 s.
    const Vector3 a = stage_.orb->transform().localPosition();
    stage_.orb->PositionsHistory = {a, a + Vector3(4, 0, 0)};
    stage_.orb->transform().SetLocalPosition(a + Vector3(4, 0, 0));
    stage_.orb->LoopThenSwitchThenLoopFurther(2.f);
    Seconds(0.5);  // a quarter of the pass: halfway from b to a
    // The closed path is 4 units out and 4 back in 2 s, or 4 units per second. After 0.5 s the orb
    // is 2 units from b, and after 1 s it is at a.
    ExpectNear(stage_.orb->transform().localPosition(), a + Vector3(2, 0, 0), 0.1f);
    Seconds(0.5);
    ExpectNear(stage_.orb->transform().localPosition(), a, 0.1f);
    EXPECT_EQ(loopsEnded, 0);
    // The loop must take the recording as it stands when the first pass ends.
    stage_.orb->PositionsHistory = {a + Vector3(0, 3, 0)};
    // Brings the total to 2.05 s, just past the end of the 2 s pass, so OnLoopsEnd has had time to
    // fire once.
    Seconds(1.05);
    EXPECT_EQ(loopsEnded, 1);
    // The loop runs b -> the new point -> b every 2 s.
    float closest = 1e9f;
    // 120 frames of 1/60 s cover one whole 2 s loop, so the new point is met wherever the loop
    // stands now. It lies 5 units from b (4 across, 3 up), so a steady loop moves about 0.08 units
    // a frame and some frame must fall within 0.1 of it.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        closest =
            std::min(closest, glm::length(stage_.orb->transform().localPosition() - (a + Vector3(0, 3, 0))));
    }
    EXPECT_LT(closest, 0.1f);
    EXPECT_EQ(loopsEnded, 1);  // once per call, never per loop
    // Playback started by a direct call must not count as a release by the player.
    EXPECT_EQ(released, 0);
}

// Press and release are both given before the same frame runs, so the grab has to record its
// sample although the pointer is already up. With one sample the path has no length, and the orb
// must stay put for longer than two 1 s passes.
TEST_F(DanceTest, PressAndReleaseInOneFrameRecordsOneSampleAndHoldsIt) {
    LoadScene([&](Scene&) { stage_ = BuildStage(1.f); });
    Frames(1);
    const Vector2 at = ScreenOf(stage_.orb->transform().position()) + Vector2(20, 0);
    Press(at);
    Release(at);
    Frames(1);
    ASSERT_EQ(stage_.orb->PositionsHistory.size(), 1u);
    const Vector3 p = stage_.orb->transform().localPosition();
    Seconds(2.5);
    ExpectNear(stage_.orb->transform().localPosition(), p);
}

TEST_F(DanceTest, PressOnALoopingOrbStopsItWhereItIsAndStartsAFreshRecording) {
    LoadScene([&](Scene&) { stage_ = BuildStage(1.f); });
    Frames(1);
    const Vector3 a = stage_.orb->transform().localPosition();
    stage_.orb->PositionsHistory = {a + Vector3(3, 0, 0), a};
    stage_.orb->LoopThenSwitchThenLoopFurther(1.f);
    Seconds(1.6);  // into the endless loop
    ASSERT_TRUE(stage_.orb->LoopingTween.isActive());
    // A handle to this very loop, so the check after the press does not depend on what the orb's
    // field holds by then.
    Tween loop = stage_.orb->LoopingTween;
    const Vector2 marker = Vector2(stage_.spriteOrb->transform().position());
    stage_.spriteOrb->SetScale(1.f);  // visible, so it can be grabbed
    Press(marker);
    Frames(1);
    EXPECT_FALSE(loop.isActive());
    // One sample, not three: the two set above are dropped when the new recording starts.
    ASSERT_EQ(stage_.orb->PositionsHistory.size(), 1u);
    ExpectNear(stage_.orb->PositionsHistory[0], stage_.orb->transform().localPosition());
}

TEST_F(DanceTest, PressDuringAFirstPassJumpsToItsEndAndStartsNoLoopBehindTheDrag) {
    LoadScene([&](Scene&) { stage_ = BuildStage(1.f); });
    Frames(1);
    int loopsEnded = 0;
    stage_.orb->OnLoopsEnd.Add([&] { ++loopsEnded; });
    const Vector3 a = stage_.orb->transform().localPosition();
    stage_.orb->PositionsHistory = {a + Vector3(3, 0, 0)};
    stage_.orb->LoopThenSwitchThenLoopFurther(4.f);
    Seconds(0.5);
    Tween pass = stage_.orb->LoopingTween;
    stage_.spriteOrb->SetScale(1.f);
    const Vector2 marker = Vector2(stage_.spriteOrb->transform().position());
    Press(marker);
    Frames(1);
    // The interrupted pass is finished, not merely stopped, yet OnLoopsEnd must stay silent: the
    // checks below expect a count of 0 and no new loop pulling the orb from the finger.
    EXPECT_TRUE(pass.isComplete());
    Seconds(1.0);  // holding still: the orb stays under the finger
    EXPECT_EQ(loopsEnded, 0);
    EXPECT_FALSE(stage_.orb->LoopingTween.isActive());
    ExpectNear(stage_.orb->transform().position(), WallPointUnder(marker));
}

TEST_F(DanceTest, AGraphicInFrontOfAMarkerBlocksTheGrab) {
    LoadScene([&](Scene&) {
        stage_ = BuildStage(1.f);
        CoverTheHud(stage_);
    });
    Frames(1);
    Press(Vector2(stage_.spriteOrb->transform().position()));
    // A single frame is enough for a grab to record a sample, so an empty history after two shows
    // that none happened.
    Frames(2);
    EXPECT_FALSE(stage_.orb->IsTargetMoving);
    EXPECT_TRUE(stage_.orb->PositionsHistory.empty());
}

TEST_F(DanceTest, RecordEventsFireOnlyForTheSpineOrb) {
    Ref<DraggableTarget> arm;
    LoadScene([&](Scene&) {
        stage_ = BuildStage(1.f);
        arm = MakeOrb(stage_, "LeftHandOrb", {-2, 0, 0});
    });
    int starts = 0, finishes = 0;
    stage_.input->OnRecordStart.Add([&] { ++starts; });
    stage_.input->OnRecordFinish.Add([&] { ++finishes; });
    Frames(1);
    for (auto orb : {arm, stage_.orb}) {
        const Vector2 at = Vector2(orb->_spriteOrbMover->transform().position());
        Press(at);
        Frames(3);  // the press frame records too
        Release(at);
        Frames(1);
    }
    // The spine orb gives one start for each of its three held frames and one for the release
    // frame. If the arm fired as well, the counts would be 8 and 2.
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(finishes, 1);
}

TEST_F(DanceTest, ReturnHomeTakesFourThirdsOfASecondOfScaledTime) {
    LoadScene([&](Scene&) { stage_ = BuildStage(1.f); });
    Frames(1);
    const Vector3 home = stage_.orb->_initialOrbPosition;
    stage_.orb->PositionsHistory = {home + Vector3(2, 2, 0)};
    stage_.orb->LoopThenSwitchThenLoopFurther(0.5f);
    Seconds(1.0);
    Time::SetTimeScale(0.5f);
    stage_.orb->ReturnToInitialPosition();
    // At half speed, 4/3 s of scaled time lasts 8/3 s, about 2.67 s. The checks fall 0.05 s before
    // and 0.05 s after that moment.
    Seconds(8.0 / 3.0 - 0.05);
    EXPECT_GT(glm::length(stage_.orb->transform().localPosition() - home), 1e-6f);  // not there yet
    Seconds(0.1);
    ExpectNear(stage_.orb->transform().localPosition(), home, 1e-5f);
    Seconds(1.0);  // no loop restarted behind the way home
    ExpectNear(stage_.orb->transform().localPosition(), home, 1e-5f);
}

TEST_F(DanceTest, AppearJumpsToThreeAndPulsesBetweenThreeAndTwoOncePerSecond) {
    LoadScene([&](Scene&) { stage_ = BuildStage(1.f); });
    Frames(1);
    stage_.spriteOrb->SetScale(0);
    stage_.spriteOrb->AppearAndInBounce();
    EXPECT_EQ(stage_.spriteOrb->transform().localScale(), Vector3(3));
    const double dt = 0.05;
    // Both start outside the 2 to 3 range, so the first frame replaces them and the final checks
    // also catch any overshoot.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 40; ++i) {  // 2 s
        Frames(1, dt);
        const float s = stage_.spriteOrb->transform().localScale().x;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        // Frame 9 is the tenth step of 0.05 s, hence 0.5 s; frame 19 is the twentieth, hence 1 s.
        if (i == 9) {
            EXPECT_NEAR(s, 2.f, 1e-3f);  // 0.5 s in: at 2
        }
        if (i == 19) {
            EXPECT_NEAR(s, 3.f, 1e-3f);  // 1 s in: back at 3
        }
    }
    EXPECT_NEAR(lowest, 2.f, 1e-3f);
    EXPECT_NEAR(highest, 3.f, 1e-3f);
    // Hiding stops the pulse, so the marker stays hidden.
    stage_.spriteOrb->SetScale(0);
    Frames(10, dt);
    EXPECT_EQ(stage_.spriteOrb->transform().localScale(), Vector3(0));
}

// The appear jump (0.4 s here) drives the marker's scale while it lasts, whatever a press sets;
// but a marker hidden that soon, by a quick release or by a sublevel putting it away, stays at
// 0 through the rest of the jump and after it.
TEST_F(DanceTest, AMarkerHiddenDuringItsAppearJumpStaysHidden) {
    const struct {
        const char* name;
        bool released;  // else hidden directly, as a sublevel does
    } cases[] = {{"a press and a release 0.2 s after the appearance", true},
                 {"hidden 0.2 s after the appearance", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene([&](Scene&) { stage_ = BuildStage(1.f); });
        Frames(1);
        stage_.spriteOrb->AppearAndInBounce();
        const Vector2 at = ScreenOf(stage_.orb->transform().position());
        if (c.released) {
            Press(at);
            Frames(2, 0.1);
            // The release is seen only in the first frame of the loop below, and the scale must be
            // 0 by the end of that same frame.
            Release(at);
        } else {
            Frames(2, 0.1);
            stage_.spriteOrb->SetScale(0);
        }
        for (int i = 0; i < 10; ++i) {  // 0.5 s: past the jump's end
            Frames(1, 0.05);
            // An ASSERT leaves the whole test, so a failure here also skips the remaining case.
            ASSERT_EQ(stage_.spriteOrb->transform().localScale(), Vector3(0)) << "frame " << i;
        }
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    }
}

// The stage, and an iterator over its one orb stepping through `cameraCount` cameras.
struct IteratorStage {
    std::vector<Ref<VirtualCamera>> cams;
    Ref<CameraPositionsIterator> iterator;
};

// Call it inside the LoadScene callback: both lists are filled right after the components are
// added, before any frame runs. The stage comes first because its orb goes into OrbsList.
IteratorStage BuildIteratorStage(Stage& stage, int cameraCount) {
    IteratorStage out;
    stage = BuildStage(1.f);
    auto holder = GameObject::Create("Iterators");
    holder->AddComponent<OrbsListIterator>()->OrbsList = {stage.orb};
    out.iterator = holder->AddComponent<CameraPositionsIterator>();
    for (int i = 0; i < cameraCount; ++i)
        out.cams.push_back(GameObject::Create("CM vcam" + std::to_string(i))->AddComponent<VirtualCamera>());
    out.iterator->cameraPositionsList = out.cams;
    return out;
}

TEST_F(DanceTest, FourReleasesStepThreeCameraPositions) {
    IteratorStage built;
    LoadScene([&](Scene&) { built = BuildIteratorStage(stage_, 3); });
    auto& [cams, iterator] = built;
    Frames(1);
    auto active = [&] {
        std::string s;
        // Goes through built, since C++17 does not let a lambda capture the structured binding
        // cams.
        for (auto& c : built.cams) s += c->gameObject().activeSelf() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(active(), "100");
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Raises the event by hand, so the steps are tested without pointer input or playback.
        stage_.orb->OnOrbReleased.Raise(*stage_.orb);
        seen.push_back(iterator->CurrentActiveCameraPositionIndex());
    }
    // Starting from camera 0, each release moves one on and wraps after the last: 1, 2, 0, 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(active(), "010");
    // An index past the end resets to 0 and does not wrap, as 5 modulo 3 would give 2.
    iterator->SetCurrentActiveCameraPositionIndex(5);
    EXPECT_EQ(iterator->CurrentActiveCameraPositionIndex(), 0);
    iterator->SetCurrentActiveCameraPositionIndex(2);
    EXPECT_EQ(iterator->CurrentActiveCameraPositionIndex(), 2);
}

TEST_F(DanceTest, ACameraIteratorDestroyedBeforeItsOrbsIsNotCalledByTheirReleases) {
    IteratorStage built;
    LoadScene([&](Scene&) { built = BuildIteratorStage(stage_, 2); });
    auto& [cams, iterator] = built;
    Frames(1);
    int released = 0;
    // A second listener shows that the event still reaches others once the iterator is gone.
    stage_.orb->OnOrbReleased.Add([&](DraggableTarget&) { ++released; });
    Destroy(iterator->gameObject());
    Frames(1);  // the iterator's memory goes here
    stage_.orb->OnOrbReleased.Raise(*stage_.orb);
    EXPECT_EQ(released, 1);
    // Camera 0 is still the active one; a step by the destroyed iterator would have switched to
    // camera 1.
    EXPECT_TRUE(cams[0]->gameObject().activeSelf());
    EXPECT_FALSE(cams[1]->gameObject().activeSelf());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
