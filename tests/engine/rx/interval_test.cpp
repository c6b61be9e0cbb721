/*
 * Measures timers in frames of the test engine, 60 to a second, and in steps of a chosen length.
 * Interval gives a stream of tick numbers counted from 0; its timer starts with Subscribe, follows
 * the scaled or the unscaled clock and ends with the engine it runs in. Watch records the tick
 * numbers and the frames they came in, for the tests to compare with worked-out values.
 */
#include "engine/rx/interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/time.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/interval_timers.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class IntervalTest : public testing_support::EngineTest {
protected:
    std::vector<int> tickFrames;
    std::vector<long long> ticks;

    // The timer runs on if the returned Disposable is dropped, and some tests rely on that.
    Disposable Watch(double seconds, bool unscaled = false) {
        return Interval(seconds, unscaled).Subscribe([this](long long n) {
            ticks.push_back(n);
            tickFrames.push_back(Time::frameCount());
        });
    }
};

struct ScaleCase {
    float timeScale;
    bool unscaled;
    int firstTickFrame;  // at 60 frames per second; 0 = never within the run
    int ticksIn16Seconds;
};

TEST_F(IntervalTest, FirstTickComesOnePeriodOfItsClockAfterSubscribing) {
    // At scale 0.25 a second of game time takes four real ones: the first tick comes after 4 * 60
    // = 240 frames, and 16 seconds hold 16 / 4 = 4 ticks. At scale 0 a scaled timer stands still
    // while an unscaled one keeps its pace.
    for (const ScaleCase& c : {ScaleCase{1.f, false, 60, 16}, ScaleCase{0.25f, false, 240, 4},
                               ScaleCase{0.f, false, 0, 0}, ScaleCase{0.f, true, 60, 16}}) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << (c.unscaled ? " unscaled" : ""));
        Time::SetTimeScale(c.timeScale);
        ticks.clear();
        tickFrames.clear();
        // The frame count runs on from case to case, so the first tick is measured from here.
        const int start = Time::frameCount();
        Disposable d = Watch(1.0, c.unscaled);
        Frames(16 * 60);
        EXPECT_EQ(static_cast<int>(ticks.size()), c.ticksIn16Seconds);
        if (c.firstTickFrame > 0 && !tickFrames.empty()) {
            EXPECT_EQ(tickFrames.front() - start, c.firstTickFrame);
        }
        for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], static_cast<long long>(i));
        // Otherwise this timer would go on writing into the lists of the next case.
        d.Dispose();
    }
}

TEST_F(IntervalTest, ATimerMadeDuringAFrameFirstAdvancesInTheNextOne) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Clock"); });
    int madeIn = -1;
    UpdateAsObservable(*go).Skip(9).Take(1).Subscribe([&] {
        madeIn = Time::frameCount();
        Watch(2.0 / 60.0);
    });
    Frames(13);
    ASSERT_EQ(madeIn, 10);
    // Two frames of time: frames 11 and 12. Had frame 10 counted, the tick would be at 11.
    EXPECT_EQ(tickFrames, (std::vector<int>{12}));
}

TEST_F(IntervalTest, AFrameThatCoversSeveralPeriodsFiresEachInOrder) {
    Watch(0.1);
    // One step covers the ticks due at 0.1, 0.2 and 0.3. In double arithmetic three times 0.1
    // comes out slightly above 0.3, so the third tick must not be lost to rounding.
    engine_.Step(0.3);
    EXPECT_EQ(ticks, (std::vector<long long>{0, 1, 2}));
    engine_.Step(0.05);
    engine_.Step(0.05);
    EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(IntervalTest, DisposeTakeAndTheOwnersLifeEndATimer) {
    Ref<GameObject> go;
    LoadScene([&](Scene&) { go = GameObject::Create("Beat"); });
    std::vector<long long> taken;
    int completed = 0;
    Interval(0.5).Take(3).Subscribe([&](long long n) { taken.push_back(n); }, [&] { ++completed; });
    int owned = 0;
    Interval(0.5).Subscribe([&](long long) { ++owned; }).AddTo(*go);
    Disposable d = Watch(0.5);
    // One second holds two ticks of 0.5. The Take(3) timer has its third due at 1.5, within the
    // 180 frames below, by which time the other two have been ended.
    Frames(60);
    d.Dispose();
    Destroy(*go);
    Frames(180);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(taken, (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine_.GetSystem<IntervalTimers>().activeCount(), 0u);
}

TEST_F(IntervalTest, AThrowingTickIsLoggedAndTheTimerGoesOn) {
    Interval(0.25).Subscribe([&](long long n) {
        ticks.push_back(n);
        throw std::runtime_error("beat failed");
    });
    Frames(60);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_EQ(log_.Count(LogLevel::Error, "interval timer"), 4);
}

TEST_F(IntervalTest, APeriodMustBePositiveAndFinite) {
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(Interval(bad), std::invalid_argument) << bad;
}

TEST(IntervalContextTest, TimersNeedAContextAndEndWithIt) {
    EXPECT_THROW(Interval(1.0).Subscribe([](long long) {}), std::logic_error);
    // Declared outside the block so that it can still be asked after the engine is gone.
    Disposable d;
    {
        Engine engine;
        d = Interval(1.0).Subscribe([](long long) {});
        EXPECT_FALSE(d.isDisposed());
    }
    EXPECT_TRUE(d.isDisposed());
}

}  // namespace
