/*
 * Tests the beat clock, the metronome that swings in time with it, and the speaker's pulse. Build
 * creates a BeatHolder with the given tempo, counts its beats in beats_ and runs one frame to
 * start it; the tests then advance time in fixed steps and compare counters and positions. The
 * clock and the metronome follow scaled time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/rx/interval_timers.h"
#include "engine/tween/tween_manager.h"
#include "game/rhythm/beat_holder.h"
#include "game/rhythm/metronome_tweener.h"
#include "game/rhythm/speaker_bouncer.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace engine;

namespace {

// At 60 bpm this makes 20 frames per beat and two per tenth of a beat.
constexpr double kBeatClockStep = 0.05;

class BeatClockTest : public testing_support::EngineTest {
protected:
    // A 60 bpm clock with a metronome swinging from x = 0 to x = 10; started on frame 1.
    void Build(int bpm = 60) {
        LoadScene([&, bpm](Scene&) {
            GameObject::Create("Main Camera")->AddComponent<Camera>();
            auto start = GameObject::Create("Start");
            auto end = GameObject::Create("End");
            end->transform().SetPosition({10, 0, 0});
            metronome_ = GameObject::Create("Metronome");
            auto clock = GameObject::Create("Beat");
            beat_ = clock->AddComponent<BeatHolder>();
            beat_->_bpm = bpm;
            // A refused tempo leaves the beat length at 0, so the metronome is added only when
            // there is a beat to swing to.
            if (bpm > 0) {
                auto tweener = clock->AddComponent<MetronomeTweener>();
                tweener->_metronome = metronome_;
                tweener->_startPoint = start->transform();
                tweener->_endPoint = end->transform();
            }
        });
        // Added before the first frame, so the count includes every beat from the start of the
        // clock.
        beat_->OnBeat.Add([this] { ++beats_; });
        Frames(1, kBeatClockStep);
    }
    Ref<BeatHolder> beat_;
    Ref<GameObject> metronome_;
    int beats_ = 0;
};

TEST_F(BeatClockTest, SixtyBpmGivesThreeBeatsAfterThreeAndAHalfSeconds) {
    Build(60);
    EXPECT_FLOAT_EQ(beat_->BeatLength, 1.f);
    // Stopping half a beat after the third leaves room for rounding, so no beat can fall on the
    // wrong side.
    Seconds(3.5, kBeatClockStep);
    EXPECT_EQ(beat_->ElapsedBeatsAmount, 3);
    EXPECT_EQ(beats_, 3);
}

TEST_F(BeatClockTest, FractionsStepByTenAndWrapAfterNinetyAndCountOnFromWrittenValues) {
    Build(60);
    std::vector<int> seen;
    beat_->OnBeatFraction.Add([&] { seen.push_back(beat_->ElapsedBeatFractionsAmount); });
    Seconds(1.2, kBeatClockStep);  // twelve tenths of a beat
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10, 20}));
    seen.clear();
    // The next step gives 95. The one after would pass the end and restarts at 0, not at 5, so an
    // odd value lasts only until the wrap.
    beat_->ElapsedBeatFractionsAmount = 85;
    beat_->ElapsedBeatsAmount = 40;
    // One second at 60 bpm holds exactly one whole beat, which takes the written 40 to 41.
    Seconds(1.0, kBeatClockStep);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), (std::vector<int>{95, 0, 10}));
    EXPECT_EQ(beat_->ElapsedBeatsAmount, 41);
}

// At time scale 2 one second of real time holds two beats and the metronome covers one
// whole swing in half a second, where at scale 1 it is half way.
TEST_F(BeatClockTest, DoubleTimeScaleDoublesBeatsAndSwingSpeed) {
    Build(60);
    // Half of a one-second swing from 0 to 10 puts the metronome at 5.
    Seconds(0.5, kBeatClockStep);
    EXPECT_NEAR(metronome_->transform().position().x, 5.f, 1e-3f);
    Time::SetTimeScale(2.f);
    // 0.25 s of real time counts double, so it covers the remaining half of the swing.
    Seconds(0.25, kBeatClockStep);
    EXPECT_NEAR(metronome_->transform().position().x, 10.f, 1e-3f);
    Seconds(1.25, kBeatClockStep);  // scaled 0.5 + 0.5 + 2.5 = 3.5 s in all
    EXPECT_EQ(beats_, 3);
}

TEST_F(BeatClockTest, ATempoOfZeroOrBelowIsRefusedWithAnErrorAndNoTimer) {
    for (int bpm : {0, -30}) {
        log_.Clear();
        // Build does not reset the count, so each tempo has to start from zero here.
        beats_ = 0;
        Build(bpm);
        EXPECT_EQ(beat_->BeatLength, 0.f);
        EXPECT_TRUE(log_.Count(LogLevel::Error, "needs a positive _bpm") == 1) << bpm;
        Seconds(2, kBeatClockStep);
        EXPECT_EQ(beats_, 0);
        // Silence alone could come from a very slow timer; a count of zero shows that none was
        // registered.
        EXPECT_EQ(Engine::Current().GetSystem<IntervalTimers>().activeCount(), 0u);
    }
}

TEST_F(BeatClockTest, SpeakerPulsesFromWideToTallAndBackOnAFixedPeriod) {
    Ref<GameObject> speaker;
    LoadScene([&](Scene&) {
        speaker = GameObject::Create("Speaker");
        speaker->transform().SetLocalScale({2, 2, 2});
        speaker->AddComponent<SpeakerBouncer>();
    });
    Frames(1, 0.01);
    // The pulse is relative to the speaker's own scale of 2: wide is 1.1 and 0.95 times that,
    // giving 2.2 and 1.9, and tall is 0.9 and 1.05 times, giving 1.8 and 2.1.
    testing_support::ExpectNear(speaker->transform().localScale(), {2.2f, 1.9f, 2.2f}, 0.02f);
    // One pass takes about 0.33 s, so each of these waits moves the speaker from one extreme to
    // the other.
    Seconds(0.33, 0.01);
    testing_support::ExpectNear(speaker->transform().localScale(), {1.8f, 2.1f, 1.8f}, 0.02f);
    Seconds(0.33, 0.01);
    testing_support::ExpectNear(speaker->transform().localScale(), {2.2f, 1.9f, 2.2f}, 0.02f);
    // The endless pulse ends with the speaker's scene, not only its scaling.
    LoadScene([](Scene&) {});
    Frames(2, 0.01);
    EXPECT_EQ(Engine::Current().GetSystem<TweenManager>().activeCount(), 0u);
}

}  // namespace
