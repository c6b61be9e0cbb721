/*
 * Checks how a UiBatch turns draw items into vertices and how long it keeps the text layouts made
 * on the way. The tests repeat a frame's cycle of Add, a look at the result, then Clear. Clear
 * empties the vertices but not the kept layouts, so cachedTexts() still has a meaning after it.
 * Text needs a font atlas, while a ring is drawn without one.
 */
#include "engine/render_gl/ui_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "bench/support/heap_allocations.h"
#include "default_font_atlas.h"
#include "engine/render_gl/font_atlas.h"

namespace {

using engine::Rect;
using engine::UIDrawItem;
using engine::gl::FontAtlas;
using engine::gl::UiBatch;

FontAtlas& BatchAtlas() {
    return render_gl_testing::DefaultFontAtlas();
}

UIDrawItem Label(const std::string& text, Rect rect) {
    UIDrawItem item;
    item.text = text;
    item.rect = rect;
    item.fontSize = 32;
    item.textAlignment = {0.5f, 0.5f};
    return item;
}

TEST(UiBatch, AKeptLayoutFollowsItsRectangleWhenItMoves) {
    UiBatch batch;
    ASSERT_EQ(batch.Add(Label("HOME", Rect(10, 20, 200, 60)), &BatchAtlas()), 4);
    // A copy, so that the first positions survive Clear and the second Add on the same batch.
    const std::vector<float> first = batch.vertices();
    batch.Clear();
    ASSERT_EQ(batch.Add(Label("HOME", Rect(110, 520, 200, 60)), &BatchAtlas()), 4);
    const std::vector<float>& moved = batch.vertices();
    ASSERT_EQ(moved.size(), first.size());
    for (std::size_t v = 0; v < moved.size(); v += UiBatch::kFloatsPerVertex) {
        EXPECT_FLOAT_EQ(moved[v], first[v] + 100);
        EXPECT_FLOAT_EQ(moved[v + 1], first[v + 1] + 500);
        EXPECT_FLOAT_EQ(moved[v + 2], first[v + 2]);  // same glyphs of the atlas
    }
    EXPECT_EQ(batch.cachedTexts(), 1u);
}

// A ring's quad carries its inner radius for the shader; a thickness out of range is clamped.
TEST(UiBatch, ARingQuadCarriesItsInnerRadius) {
    // The inner radius is 1 minus the thickness held to 0..1: 0.25 gives 0.75, 2 gives 0 and -1
    // gives 1.
    for (auto [thickness, inner] :
         {std::pair{0.25f, 0.75f}, {0.f, 1.f}, {1.f, 0.f}, {2.f, 0.f}, {-1.f, 1.f}}) {
        SCOPED_TRACE(thickness);
        UIDrawItem ring;
        ring.rect = Rect(10, 10, 100, 100);
        ring.shape = engine::UIShape::Ring;
        ring.ringThickness = thickness;
        UiBatch batch;
        batch.Add(ring, nullptr);
        ASSERT_EQ(batch.vertexCount(), 6);
        const auto& v = batch.vertices();
        for (std::size_t i = 0; i < v.size(); i += UiBatch::kFloatsPerVertex) {
            EXPECT_EQ(v[i + 8], static_cast<float>(UiBatch::kRing));
            EXPECT_FLOAT_EQ(v[i + 9], inner);
        }
    }
}

// The counter makes 1000 different texts beside one that stays, so a cache that dropped nothing
// would end with 1001 entries.
TEST(UiBatch, TextsThatChangeEveryFrameDoNotPileUp) {
    UiBatch batch;
    for (int frame = 0; frame < 1000; ++frame) {
        batch.Add(Label("FPS " + std::to_string(frame), Rect(0, 0, 300, 40)), &BatchAtlas());
        batch.Add(Label("DANCE!", Rect(0, 100, 300, 40)), &BatchAtlas());
        batch.Clear();
    }
    EXPECT_LE(batch.cachedTexts(), 130u);
    // Nothing to draw: no colour, or text without a font.
    UIDrawItem clear = Label("x", Rect(0, 0, 10, 10));
    clear.color.a = 0;
    EXPECT_EQ(batch.Add(clear, &BatchAtlas()), 0);
    EXPECT_EQ(batch.Add(Label("x", Rect(0, 0, 10, 10)), nullptr), 0);
    // The loop ended in Clear, so 0 here shows that neither of the two Adds above left vertices
    // behind.
    EXPECT_EQ(batch.vertexCount(), 0);
}

TEST(UiBatch, APulsingTextIsLaidOutAgainEachFrameWithoutAllocating) {
    // A hint that pulses in scale: its size and rectangle change every frame, so every frame
    // misses the cache, beside a label that stays.
    auto pulsing = [](int frame) {
        // k stays within 0.85 to 1.15 and the rectangle's centre stays at (270, 300); at k = 1 it
        // is 400 x 80 from (70, 260).
        const float k = 1.f + 0.15f * std::sin(static_cast<float>(frame) * 0.7f);
        UIDrawItem item = Label("TAP! TAP! TAP!", Rect(270 - 200 * k, 300 - 40 * k, 400 * k, 80 * k));
        item.fontSize = 48 * k;
        return item;
    };
    const UIDrawItem label = Label("DANCE!", Rect(0, 800, 540, 60));
    UiBatch batch;
    long long allocations = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const UIDrawItem item = pulsing(frame);
        const long long before = orbdance_bench::HeapAllocations();
        batch.Add(label, &BatchAtlas());
        batch.Add(item, &BatchAtlas());
        // The first three frames may allocate while storage grows; from frame 3 on, both Adds
        // together must allocate nothing.
        if (frame >= 3) allocations += orbdance_bench::HeapAllocations() - before;

        // A batch with no history gives the expected vertices. It works between the counted
        // stretches, so its own allocations are left out.
        UiBatch fresh;
        fresh.Add(label, &BatchAtlas());
        fresh.Add(item, &BatchAtlas());
        ASSERT_EQ(batch.vertices(), fresh.vertices()) << "frame " << frame;

        const long long beforeClear = orbdance_bench::HeapAllocations();
        batch.Clear();
        if (frame >= 3) allocations += orbdance_bench::HeapAllocations() - beforeClear;
    }
    EXPECT_EQ(allocations, 0);
    // The label and one pulse: the layouts of the other sizes have been dropped.
    EXPECT_EQ(batch.cachedTexts(), 2u);
}

}  // namespace
