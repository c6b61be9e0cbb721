/*
 * Checks how a slider clamps its value, reports changes, sizes its fill and keeps its references
 * when copied. BuildBar loads a scene, keeps the slider in a member and adds a listener that
 * appends to changes, so a test can read both the widget's state and the history of its reports.
 * It has to run before a test touches the slider, which is unset until then.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "ui_fixture.h"

using namespace engine;

namespace {

class SliderTest : public testing_support::UiTest {
protected:
    // A 400 x 40 bar at (540, 960) with a fill that spans it between its anchors.
    void BuildBar() {
        LoadScene([&](Scene&) {
            auto hud = MakeHud();
            auto bar = MakeRect("Bar", *hud, {540, 960}, {400, 40});
            slider = bar->AddComponent<Slider>();
            auto fill = MakeImage("Fill", *bar, {0, 0}, {0, 0})->GetComponent<RectTransform>();
            fill->anchorMin = {0, 0};
            fill->anchorMax = {1, 1};
            slider->fillRect = fill;
        });
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }

    Ref<Slider> slider;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysWithinTheBoundsAndTheMinimumWinsAnInvertedRange) {
    struct Case {
        float min, max, set;
        float value, normalized;
    };
    // The rows share one slider, so only the state after all three setters counts. In [-1, 1] a
    // value of 0.5 lies (0.5 + 1) / 2 = 0.75 of the way; an empty or inverted range reads 0.
    const Case cases[] = {
        {0, 100, 50, 50, 0.5f}, {0, 100, 150, 100, 1}, {0, 100, -5, 0, 0},         {100, 50, 70, 100, 0},
        {100, 50, 20, 100, 0},  {10, 10, 3, 10, 0},    {-1, 1, 0.5f, 0.5f, 0.75f},
    };
    BuildBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] set " << c.set);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
    }
}

TEST_F(SliderTest, BoundsClampAgainAndEveryChangeIsReportedOnce) {
    BuildBar();
    slider->SetMaxValue(100);
    slider->SetValue(80);
    slider->SetValue(80);
    slider->SetMaxValue(50);  // value follows the bound down
    slider->SetMinValue(60);  // now above the maximum: the minimum wins
    // Widening the range again leaves 60 where it is, so neither this call nor the next adds a
    // report.
    slider->SetMaxValue(100);
    slider->SetMinValue(0);
    slider->SetValueWithoutNotify(10);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // 10 is already whole, so this switch reports nothing; 2.6 then rounds to 3.
    slider->SetWholeNumbers(true);
    slider->SetValue(2.6f);
    EXPECT_EQ(changes, (std::vector<float>{80, 50, 60, 3}));
    EXPECT_FLOAT_EQ(slider->value(), 3);

    // NaN compares false with any bound, so clamping alone could not catch it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(slider->SetValue(nan), std::invalid_argument);
    EXPECT_THROW(slider->SetMinValue(std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(SliderTest, FillCoversTheValuesShareOfTheBar) {
    BuildBar();
    slider->SetValue(0.25f);
    // The bar runs from x 340 to 740: a quarter of 400 is 100 from the left, and a half from the
    // right starts at 740 - 200 = 540.
    const auto fill = slider->fillRect;
    EXPECT_EQ(fill->screenRect(), Rect(340, 940, 100, 40));
    slider->direction = SliderDirection::RightToLeft;
    slider->SetValue(0.5f);
    EXPECT_EQ(fill->screenRect(), Rect(540, 940, 200, 40));
}

TEST_F(SliderTest, CopiesOfAWidgetPointAtTheirOwnParts) {
    BuildBar();
    auto& bar = slider->gameObject();
    auto copy = Instantiate(bar, &bar.transform().parent()->transform());
    auto copied = copy->GetComponent<Slider>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->fillRect, copy->transform().Find("Fill")->gameObject().GetComponent<RectTransform>());
    copied->SetValue(1);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_TRUE(changes.empty());
    // The copy is drawn and hit on its own: its full fill covers the original's empty one.
    const auto hits = UI::RaycastAll({350, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->parentObject(), copy.get());
}

}  // namespace
