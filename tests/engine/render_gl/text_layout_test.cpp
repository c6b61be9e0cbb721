#include "engine/render_gl/text_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "default_font_atlas.h"
#include "engine/render_gl/font_atlas.h"
#include "engine/render_gl/font_file.h"
#include "support/test_paths.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::gl::FontAtlas;
using engine::gl::LayoutText;

FontAtlas& Atlas() {
    return render_gl_testing::DefaultFontAtlas();
}

TEST(TextLayout, TheBlockSitsInItsRectangleAsTheAlignmentSays) {
    const Rect rect(100, 200, 400, 150);
    struct Case {
        Vector2 alignment;
        const char* name;
    };
    // Naming Case in the first element lets the list's type be deduced, so the others can be bare
    // braces. Y grows upwards: alignment {0, 1} leaves all the free height below the block and
    // none of the free width to its left, which is the upper left corner.
    for (const Case& c :
         {Case{{0, 1}, "upper left"}, {{0.5f, 0.5f}, "middle centre"}, {{1, 0}, "lower right"}}) {
        SCOPED_TRACE(c.name);
        const auto block = LayoutText(Atlas(), "DANCE", rect, 48, c.alignment);
        ASSERT_EQ(block.lines, 1);
        ASSERT_EQ(block.quads.size(), 5u);
        const Rect& b = block.bounds;
        // The free space is split by the alignment, on each axis.
        EXPECT_NEAR(b.xMin() - rect.xMin(), (rect.width - b.width) * c.alignment.x, 0.5f);
        EXPECT_NEAR(b.yMin() - rect.yMin(), (rect.height - b.height) * c.alignment.y, 0.5f);
        for (const auto& q : block.quads) {
            // Glyph boxes carry the distance field's padding, so they may reach past the pen box a little.
            EXPECT_GE(q.screen.xMin(), b.xMin() - 2 * FontAtlas::kPadding);
            EXPECT_LE(q.screen.yMax(), b.yMax() + 2 * FontAtlas::kPadding);
        }
    }
    // Twice the size, twice the width.
    const auto small = LayoutText(Atlas(), "DANCE", rect, 24, {0, 1});
    const auto big = LayoutText(Atlas(), "DANCE", rect, 48, {0, 1});
    EXPECT_NEAR(big.bounds.width, 2 * small.bounds.width, 0.5f);
}

TEST(TextLayout, LinesBreakAtNewlinesAndWrapAtWordsWithinTheWidth) {
    const Rect narrow(0, 0, 260, 400);
    const auto wrapped = LayoutText(Atlas(), "DRAG THE DOTS TO DANCE", narrow, 40, {0.5f, 0.5f});
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.bounds.width, narrow.width + 0.5f);
    EXPECT_EQ(wrapped.quads.size(), 18u);  // spaces draw nothing

    const auto broken = LayoutText(Atlas(), "A\nB\n\nC", Rect(0, 0, 1000, 1000), 40, {0, 1});
    EXPECT_EQ(broken.lines, 4);  // the empty line counts
    // Four lines have three line steps between their baselines, plus the ascent above the first
    // and the descent below the last. The atlas measures are for kBaseSize, hence the factor 40 /
    // kBaseSize.
    EXPECT_NEAR(broken.bounds.height,
                3 * Atlas().lineHeight() * 40 / FontAtlas::kBaseSize +
                    (Atlas().ascent() - Atlas().descent()) * 40 / FontAtlas::kBaseSize,
                0.5f);

    // One word wider than the rectangle stays whole on its line.
    const auto overflow = LayoutText(Atlas(), "CONGRATULATIONS", Rect(0, 0, 50, 100), 40, {0, 1});
    EXPECT_EQ(overflow.lines, 1);
    EXPECT_GT(overflow.bounds.width, 50);
}

// Best fit: the largest size that fits both ways; a text that fits keeps its size, and one
// that cannot fit even at the least size stays at that size (overflowing, never dropped).
TEST(TextLayout, BestFitShrinksToTheLargestSizeThatFitsAndNoFurther) {
    engine::gl::TextLayoutScratch scratch;
    engine::gl::TextBlock block;
    struct Case {
        const char* name;
        const char* text;
        Rect rect;
        float size, least;
        bool shrinks, fits;
    };
    const Case cases[] = {
        {"fits as it is", "DANCE!", Rect(0, 0, 700, 120), 84, 10, false, true},
        {"too wide for one line", "TWERK MASTER!", Rect(0, 0, 500, 140), 100, 10, true, true},
        {"too tall once wrapped", "DRAG THE DOTS TO DANCE", Rect(0, 0, 300, 60), 54, 10, true, true},
        {"cannot fit at the least size", "CONGRATULATIONS", Rect(0, 0, 50, 100), 40, 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float used = engine::gl::LayoutTextToFit(Atlas(), c.text, c.rect, c.size, c.least, {0.5f, 0.5f},
                                                       block, scratch);
        EXPECT_EQ(used < c.size, c.shrinks) << used;
        EXPECT_GE(used, c.least);
        const bool fits =
            block.bounds.width <= c.rect.width + 0.5f && block.bounds.height <= c.rect.height + 0.5f;
        EXPECT_EQ(fits, c.fits) << block.bounds.width << " x " << block.bounds.height;
        // The block is the plain layout at the size used.
        const auto plain = LayoutText(Atlas(), c.text, c.rect, used, {0.5f, 0.5f});
        EXPECT_EQ(plain.bounds, block.bounds);
        if (c.shrinks && c.fits) {
            // Largest: a few per cent more no longer fits.
            const auto bigger = LayoutText(Atlas(), c.text, c.rect, used * 1.03f, {0.5f, 0.5f});
            EXPECT_TRUE(bigger.bounds.width > c.rect.width || bigger.bounds.height > c.rect.height);
        }
    }
}

TEST(TextLayout, Utf8IsDecodedAndWhatCannotBeShownBecomesAQuestionMark) {
    // One sequence of each UTF-8 length, from one byte to four. C3 A9, for example, gives (0x03 <<
    // 6) | 0x29 = 0xE9, which is é.
    EXPECT_EQ(engine::gl::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::u32string{U'a', U'é', U'€', U'😀'}));
    // A stray continuation byte, a truncated sequence, an overlong form and a surrogate.
    EXPECT_EQ(engine::gl::DecodeUtf8("\x80x\xE2\x82"),
              (std::u32string{U'\uFFFD', U'x', U'\uFFFD', U'\uFFFD'}));
    // C0 AF would spell a slash in two bytes where one is enough, so it is refused, and both bytes
    // give a replacement character of their own.
    EXPECT_EQ(engine::gl::DecodeUtf8("\xC0\xAF"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
    // These bytes would give 0xD800, a surrogate, which UTF-8 does not allow.
    EXPECT_EQ(engine::gl::DecodeUtf8("\xED\xA0\x80").front(), U'\uFFFD');

    const auto& question = Atlas().Glyph(U'?');
    const auto& missing = Atlas().Glyph(U'\u4E2D');  // DejaVu has no CJK
    // The missing glyph resolves to the same atlas cell as the question mark, and the width check
    // rules out an empty box.
    EXPECT_EQ(missing.x, question.x);
    EXPECT_EQ(missing.y, question.y);
    EXPECT_GT(missing.w, 0);
    const auto& accented = Atlas().Glyph(U'é');
    EXPECT_NE(accented.x + accented.y * 10000, question.x + question.y * 10000);
}

TEST(FontFile, AConfiguredFontMustExistAndTheDefaultSearchNamesWhatItTried) {
    const char* saved = std::getenv(engine::gl::kFontEnvironmentVariable);
    // The text is copied because the pointer from getenv may go stale once setenv changes the
    // variable. An empty optional means the variable was not set, which the restoring step must
    // tell apart from an empty value.
    const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;

    // A try block rather than EXPECT_THROW, since the message itself is checked: it must name the
    // path that was asked for.
    try {
        engine::gl::FindFontFile(std::filesystem::path("/nonexistent/Font.ttf"));
        FAIL();
    } catch (const engine::gl::FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Font.ttf"), std::string::npos) << e.what();
    }
    setenv(engine::gl::kFontEnvironmentVariable, "/nonexistent/Env.ttf", 1);
    EXPECT_THROW(engine::gl::FindFontFile(std::nullopt), engine::gl::FontError);
    const auto candidates = engine::gl::FontCandidates(std::nullopt);
    // A set variable is the sole candidate, so a wrong path ends in an error and no default font
    // quietly takes its place.
    EXPECT_EQ(candidates, std::vector<std::filesystem::path>{"/nonexistent/Env.ttf"});
    // The option wins over the variable.
    unsetenv(engine::gl::kFontEnvironmentVariable);
    const auto found = engine::gl::FindFontFile(std::nullopt);
    setenv(engine::gl::kFontEnvironmentVariable, "/nonexistent/Env.ttf", 1);
    // The variable names a missing file again, so this call would throw if it looked there before
    // the path it was given.
    EXPECT_EQ(engine::gl::FindFontFile(found), found);

    // A file that is not a font.
    EXPECT_THROW(FontAtlas::Load(std::string(testing_support::SourceDir()) + "/CMakeLists.txt"),
                 engine::gl::FontError);

    if (keep)
        setenv(engine::gl::kFontEnvironmentVariable, keep->c_str(), 1);
    else
        unsetenv(engine::gl::kFontEnvironmentVariable);
}

TEST(TextLayout, ALayoutIntoKeptStorageIsTheFreshLayout) {
    // One block and scratch reused across texts of every shape: nothing of an earlier text
    // (its lines, quads, bounds) may leak into a later one, and a longer text after a shorter
    // one grows the storage.
    struct Case {
        const char* text;
        Rect rect;
        float fontSize;
    };
    // The order matters: short texts follow long ones, and the empty text and the font size of
    // zero come after texts that filled the storage, so anything left over would show.
    const Case cases[] = {
        {"DRAG THE DOTS TO DANCE", Rect(0, 0, 200, 400), 40},
        {"A\nB\n\nC", Rect(0, 0, 1000, 1000), 40},
        {"OK", Rect(10, 10, 300, 60), 32},
        {"CONGRATULATIONS", Rect(0, 0, 50, 100), 40},
        {"  TWO  SPACES  ", Rect(0, 0, 120, 300), 30},
        {"bad \xC3\x28 byte", Rect(0, 0, 400, 80), 28},
        {"", Rect(0, 0, 100, 100), 40},
        {"GONE", Rect(0, 0, 100, 100), 0},
        {"TAP! TAP! TAP!", Rect(5, 7, 300, 90), 51.3f},
    };
    engine::gl::TextBlock kept;
    engine::gl::TextLayoutScratch scratch;
    for (const Case& c : cases) {
        const auto fresh = LayoutText(Atlas(), c.text, c.rect, c.fontSize, {0.5f, 0.5f});
        LayoutText(Atlas(), c.text, c.rect, c.fontSize, {0.5f, 0.5f}, kept, scratch);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kept.lines, fresh.lines);
        EXPECT_EQ(kept.bounds, fresh.bounds);
        // The sizes must match before the loop, which indexes both lists. Its comparisons have no
        // tolerance, as both forms must give identical numbers for the same input.
        ASSERT_EQ(kept.quads.size(), fresh.quads.size());
        for (std::size_t i = 0; i < kept.quads.size(); ++i) {
            EXPECT_EQ(kept.quads[i].screen, fresh.quads[i].screen);
            EXPECT_EQ(kept.quads[i].texelMin, fresh.quads[i].texelMin);
            EXPECT_EQ(kept.quads[i].texelMax, fresh.quads[i].texelMax);
        }
    }
}

}  // namespace
