/*
 * Checks that GameTime copies the engine's time values once and keeps them until it is reset. The
 * copy is static and outlives a test, so the fixture clears it before and after each one.
 */
#include "runtime/utility/game_time.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;
using Vantrel::Runtime::Utility::GameTime;

namespace {

class GameTimeTest : public testing_support::EngineTest {
protected:
    GameTimeTest() { GameTime::ResetForTests(); }
    ~GameTimeTest() override { GameTime::ResetForTests(); }
};

TEST_F(GameTimeTest, ValuesAreASnapshotTakenAtTheFirstReadAndNeverRefreshed) {
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);
    Frames(1, 0.02);  // scaled frame time 0.01
    EXPECT_FLOAT_EQ(GameTime::SlowDeltaTime(), 0.005f);
    EXPECT_FLOAT_EQ(GameTime::Multiplier(), 100.f);
    EXPECT_FLOAT_EQ(GameTime::SlowDeltaTimeWithMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(GameTime::DeltaTimeWithMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(GameTime::FixedDeltaTimeWithMultiplier(), 1.f);

    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    Frames(1, 0.05);
    EXPECT_FLOAT_EQ(GameTime::DeltaTimeWithMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(GameTime::FixedDeltaTimeWithMultiplier(), 1.f);

    GameTime::ResetForTests();
    // The reset makes this read take a new copy: 0.05 * 100 = 5, and 0.02 * 100 = 2 below. Before
    // it, both stayed at 0.01 * 100 = 1.
    EXPECT_FLOAT_EQ(GameTime::DeltaTimeWithMultiplier(), 5.f);
    EXPECT_FLOAT_EQ(GameTime::FixedDeltaTimeWithMultiplier(), 2.f);
}

}  // namespace
