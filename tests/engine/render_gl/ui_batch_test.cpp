#include "engine/render_gl/ui_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
    EXPECT_EQ(batch.vertexCount(), 0);
}

TEST(UiBatch, APulsingTextIsLaidOutAgainEachFrameWithoutAllocating) {
    // A hint that pulses in scale: its size and rectangle change every frame, so every frame
    // misses the cache, beside a label that stays.
    auto pulsing = [](int frame) {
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
        if (frame >= 3) allocations += orbdance_bench::HeapAllocations() - before;

        UiBatch fresh;
        fresh.Add(label, &BatchAtlas());
        fresh.Add(item, &BatchAtlas());
        ASSERT_EQ(batch.vertices(), fresh.vertices()) << "frame " << frame;

        const long long beforeClear = orbdance_bench::HeapAllocations();
        batch.Clear();
        if (frame >= 3) allocations += orbdance_bench::HeapAllocations() - beforeClear;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(batch.cachedTexts(), 2u);
}

}  // namespace

namespace {

using engine::gl::GlyphQuad;
using engine::gl::TextBlock;

// Large glyphs' quads leave out their outer texels, and only texels that draw nothing: each
// trimmed quad maps its pixels to the same texels as the whole one, and every texel a left-out
// pixel's bilinear sample reads lies below where the text programs draw (alpha exactly 0),
// antialiasing at its widest for that scale included. Small text is not trimmed.
TEST(UiBatch, LargeGlyphsLeaveOutOnlyTexelsThatDrawNothing) {
    FontAtlas& atlas = BatchAtlas();
    const float perTexel = FontAtlas::kDistanceScale / 255.f;
    for (const bool light : {false, true}) {
        for (const float size : {14.f, 32.f, 96.f}) {
            SCOPED_TRACE(testing::Message() << (light ? "outlined " : "plain ") << size << " px");
            UIDrawItem item = Label("Wg@", Rect(40, 60, 400, 200));
            item.fontSize = size;
            item.color = light ? engine::Color(1, 1, 1, 1) : engine::Color(0.1f, 0.1f, 0.2f, 1);
            UiBatch batch;
            const int glyphs = batch.Add(item, &atlas);
            TextBlock whole;
            engine::gl::TextLayoutScratch scratch;
            engine::gl::LayoutText(atlas, item.text, Rect(0, 0, item.rect.width, item.rect.height),
                                   item.fontSize, item.textAlignment, whole, scratch);
            ASSERT_EQ(glyphs, static_cast<int>(whole.quads.size()));
            const std::vector<float>& v = batch.vertices();
            int trimmed = 0;
            for (int g = 0; g < glyphs; ++g) {
                const float* lo = &v[static_cast<std::size_t>(g * 6) * UiBatch::kFloatsPerVertex];
                const float* hi = &v[static_cast<std::size_t>(g * 6 + 2) * UiBatch::kFloatsPerVertex];
                const GlyphQuad& q = whole.quads[static_cast<std::size_t>(g)];
                const float s = q.screen.width / (q.texelMax.x - q.texelMin.x);
                // The same pixel-to-texel map.
                for (const float* corner : {lo, hi}) {
                    EXPECT_NEAR(corner[2], q.texelMin.x + (corner[0] - item.rect.x - q.screen.x) / s, 1e-3f);
                    EXPECT_NEAR(corner[3], q.texelMin.y - (corner[1] - item.rect.y - q.screen.y) / s, 1e-3f);
                }
                const float t = lo[2] - q.texelMin.x;
                if (t <= 0) continue;
                ++trimmed;
                const float aa = 0.75f * 2.f * perTexel / s;
                const float drawsFrom = FontAtlas::kOnEdge / 255.f - (light ? 2.5f * perTexel : 0.f) - aa;
                float highest = 0;
                const int x0 = static_cast<int>(q.texelMin.x), x1 = static_cast<int>(q.texelMax.x);
                const int y0 = static_cast<int>(q.texelMax.y), y1 = static_cast<int>(q.texelMin.y);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                        const float fromEdge = std::min(
                            {cx - q.texelMin.x, q.texelMax.x - cx, cy - q.texelMax.y, q.texelMin.y - cy});
                        if (fromEdge > t + 1.f) continue;
                        highest =
                            std::max(highest, atlas.pixels()[static_cast<std::size_t>(y) * atlas.width() +
                                                             static_cast<std::size_t>(x)] /
                                                  255.f);
                    }
                EXPECT_LE(highest, drawsFrom) << "glyph " << g;
            }
            if (size == 96.f) {
                EXPECT_EQ(trimmed, glyphs);
            }
            if (size == 14.f) {
                EXPECT_EQ(trimmed, 0);
            }
        }
    }
}

}  // namespace
