/*
 * Checks integer and float ranges on their random draws, their length and their use as component
 * fields read from scene JSON. The fixture resets the random source with a fixed number before
 * each test, so the counts taken from the draws repeat from run to run. It also registers a small
 * component under the type name that the JSON in the last test uses, which has to happen before
 * that scene is loaded.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/content/component_schema.h"
#include "engine/content/scene_loader.h"
#include "runtime/math/random_f.h"
#include "runtime/utility/float_range.h"
#include "runtime/utility/int_range.h"
#include "runtime/utility/range_field_codecs.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"

using namespace engine;
using Vantrel::Runtime::Math::RandomF;
using Vantrel::Runtime::Utility::FloatRange;
using Vantrel::Runtime::Utility::IntRange;

namespace {

struct Spawner : Component {
    IntRange count{1, 2};
    FloatRange delay{0.5f, 1.5f};
};

class RangeTest : public testing_support::EngineTest {
protected:
    RangeTest() {
        RandomF::ResetForTests(12345);
        // The constructor runs for each test, but a function-local static is initialised once per
        // process, so the type is registered a single time.
        static const bool once = [] {
            content::Register<Spawner>("RangeTestSpawner")
                .Field("count", &Spawner::count)
                .Field("delay", &Spawner::delay);
            return true;
        }();
        (void)once;
    }
};

TEST_F(RangeTest, IntRangeDrawsIncludeBothBounds) {
    for (int i = 0; i < 100; ++i) EXPECT_EQ(IntRange(3, 3).RandomFromRange(), 3);
    int ones = 0;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) {
        const int v = IntRange(0, 1).RandomFromRange();
        ASSERT_TRUE(v == 0 || v == 1);
        ones += v;
    }
    // The tolerance is 300, so 4700 to 5300 ones pass; a fair draw has a standard deviation of 50
    // here.
    EXPECT_NEAR(ones, draws / 2, draws * 0.03) << "0 and 1 about equally often";
    EXPECT_THROW(IntRange(5, 2).RandomFromRange(), std::out_of_range);
}

TEST_F(RangeTest, FloatRangeDrawsStayBelowMax) {
    const FloatRange unit = FloatRange::Default();
    float highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = unit.RandomFromRange();
        ASSERT_GE(v, 0.f);
        ASSERT_LT(v, 1.f);
        highest = std::max(highest, v);
    }
    EXPECT_GT(highest, 0.99f);
    // Reversed bounds throw for integers but not here: the draw may be 5 and goes down towards 2,
    // so the second bound is still the excluded one.
    const float reversed = FloatRange(5, 2).RandomFromRange();
    EXPECT_TRUE(reversed > 2 && reversed <= 5) << reversed;
}

TEST_F(RangeTest, LengthIgnoresTheOrderOfTheBounds) {
    EXPECT_EQ(IntRange(5, 2).Length(), 3);
    EXPECT_EQ(IntRange(-2, 5).Length(), 7);
    EXPECT_EQ(FloatRange(1.5f, -1).Length(), 2.5f);
    EXPECT_EQ(IntRange::Default(), IntRange(0, 1));
    EXPECT_EQ(IntRange(std::numeric_limits<int>::max(), 0).Length(), std::numeric_limits<int>::max());
    // From the minimum to 0 is 2147483648, one more than an int holds, while the maximum above
    // just fits.
    EXPECT_THROW(IntRange(std::numeric_limits<int>::min(), 0).Length(), std::overflow_error);
}

TEST_F(RangeTest, RangesAreContentFields) {
    testing_support::TempDir dir;
    testing_support::WriteText(dir / "scene.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
        {"name": "S", "components": [{"type": "RangeTestSpawner",
            "fields": {"count": {"min": 3, "max": 7}, "delay": {"max": 4}}}]}]})");
    testing_support::WriteText(dir / "bad.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
        {"name": "S", "components": [{"type": "RangeTestSpawner",
            "fields": {"count": {"min": 0.5}, "delay": [0, 1]}}]}]})");
    content::ContentFiles files(dir.path());
    content::SceneLoader(files).LoadScene("scene.json");
    auto spawner = GameObject::Find("S")->GetComponent<Spawner>();
    EXPECT_EQ(spawner->count, IntRange(3, 7));
    EXPECT_EQ(spawner->delay, FloatRange(0.5f, 4)) << "a bound left out keeps its value";
    EXPECT_EQ(Instantiate(spawner->gameObject())->GetComponent<Spawner>()->count, IntRange(3, 7));
    try {
        content::SceneLoader(files).LoadScene("bad.json");
        // Without this a load that throws nothing would pass the test.
        ADD_FAILURE() << "loaded";
    } catch (const content::ContentError& e) {
        // Both problems arrive in one error. The fraction is reported at its bound, the array at
        // the field itself.
        ASSERT_EQ(e.problems().size(), 2u);
        EXPECT_EQ(e.problems()[0].jsonPath, "/objects/0/components/0/fields/count/min");
        EXPECT_EQ(e.problems()[1].jsonPath, "/objects/0/components/0/fields/delay");
    }
}

}  // namespace
