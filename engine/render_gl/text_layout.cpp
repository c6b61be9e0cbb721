/*
 * Turns a UTF-8 string into positioned glyph quads for a rectangle. The text is decoded to
 * codepoints, broken into lines measured at the atlas's base size, then scaled and placed line by
 * line from the top down. Line breaking and placement must add up advances and kerning in the same
 * way, or aligned lines would drift from their measured width. The fitting variant repeats the
 * whole layout at different sizes, reusing the caller's storage.
 */
#include "engine/render_gl/text_layout.h"

#include <algorithm>
#include <string>

#include "engine/core/utf8.h"

namespace engine::gl {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // A codepoint takes at least one byte, so the byte count is enough room for the whole string.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Sequence sequence = ReadUtf8(s, i);
        out.push_back(sequence.length ? sequence.codePoint : U'\uFFFD');
        // A malformed sequence has length 0; stepping one byte keeps the loop moving.
        i += sequence.length ? sequence.length : 1;
    }
}

namespace {

using TextLine = TextLayoutScratch::Line;

float TextLayoutAdvance(FontAtlas& atlas, const std::u32string& text, std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
        w += atlas.Glyph(text[i]).advance;
        // Kerning counts only between two glyphs of the range, so a pair split by a line break
        // adds nothing.
        if (i + 1 < end) w += atlas.Kerning(text[i], text[i + 1]);
    }
    return w;
}

// Greedy word wrap; `maxWidth` in base pixels. Lines are ranges of the text: a line grown by a
// word is the text from its start to the word's end, spaces between included.
void TextLayoutBreakLines(FontAtlas& atlas, const std::u32string& text, float maxWidth,
                          std::vector<TextLine>& lines) {
    lines.clear();
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty text or a trailing newline still
    // yields an empty line.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        TextLine current{start, start, 0};
        std::size_t i = start;
        while (i <= end) {
            std::size_t next = std::u32string_view(text).substr(0, end).find(U' ', i);
            if (next == std::u32string::npos) next = end;
            const bool empty = current.begin == current.end;
            // While the line is empty its start moves along to the next word, which drops leading
            // spaces.
            const TextLine candidate{empty ? i : current.begin, next, 0};
            const float w = TextLayoutAdvance(atlas, text, candidate.begin, candidate.end);
            if (!empty && w > maxWidth) {
                lines.push_back(current);
                current = {i, next, TextLayoutAdvance(atlas, text, i, next)};
            } else {
                current = {candidate.begin, candidate.end, w};
            }
            i = next + 1;
        }
        lines.push_back(current);
        start = end + 1;
    }
}

}  // namespace

TextBlock LayoutText(FontAtlas& atlas, std::string_view utf8, const Rect& rect, float fontSize,
                     Vector2 alignment) {
    TextBlock block;
    TextLayoutScratch scratch;
    LayoutText(atlas, utf8, rect, fontSize, alignment, block, scratch);
    return block;
}

void LayoutText(FontAtlas& atlas, std::string_view utf8, const Rect& rect, float fontSize, Vector2 alignment,
                TextBlock& block, TextLayoutScratch& scratch) {
    block.quads.clear();
    block.lines = 0;
    block.bounds = Rect();
    // Written as a negation so that a NaN size is refused too.
    if (!(fontSize > 0) || utf8.empty()) return;
    const float s = fontSize / FontAtlas::kBaseSize;
    DecodeUtf8(utf8, scratch.codepoints);
    const std::u32string& text = scratch.codepoints;
    // A small slack keeps a line that exactly fits from wrapping on rounding.
    TextLayoutBreakLines(atlas, text, rect.width / s + 0.01f, scratch.lines);
    const std::vector<TextLine>& lines = scratch.lines;
    block.lines = static_cast<int>(lines.size());

    const float lineHeight = atlas.lineHeight() * s;
    // The subtraction cannot wrap below zero, because line breaking yields at least one line.
    // Descent is negative below the baseline, so subtracting it adds height.
    const float blockHeight =
        static_cast<float>(lines.size() - 1) * lineHeight + (atlas.ascent() - atlas.descent()) * s;
    // A block 40 high in a rectangle 100 high at y = 0, aligned at 0.5, has its top at 40 + 60 *
    // 0.5 = 70 and its bottom at 30. A block taller than the rectangle makes the last term
    // negative or zero, so with alignment 1 it overflows downwards.
    const float top = rect.y + blockHeight + (rect.height - blockHeight) * alignment.y;
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        const float baseline = top - atlas.ascent() * s - static_cast<float>(li) * lineHeight;
        float pen = rect.x + (rect.width - line.width * s) * alignment.x;
        lo = glm::min(lo, Vector2(pen, baseline + atlas.descent() * s));
        hi = glm::max(hi, Vector2(pen + line.width * s, baseline + atlas.ascent() * s));
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = atlas.Glyph(text[i]);
            // Glyphs without a bitmap, such as a space, add no quad but still move the pen.
            if (g.w > 0) {
                GlyphQuad q;
                // yOffset runs downwards from the baseline to the glyph's top. At scale 1, an
                // offset of -20 and a height of 24 put the quad from 4 below the baseline to 20
                // above it.
                q.screen = Rect(pen + g.xOffset * s, baseline - (g.yOffset + static_cast<float>(g.h)) * s,
                                static_cast<float>(g.w) * s, static_cast<float>(g.h) * s);
                // Atlas rows run downwards, so the quad's bottom takes the larger y.
                q.texelMin = {static_cast<float>(g.x), static_cast<float>(g.y + g.h)};
                q.texelMax = {static_cast<float>(g.x + g.w), static_cast<float>(g.y)};
                block.quads.push_back(q);
            }
            pen += g.advance * s;
            if (i + 1 < line.end) pen += atlas.Kerning(text[i], text[i + 1]) * s;
        }
    }
    if (!lines.empty()) block.bounds = Rect::MinMax(lo, hi);
}

float LayoutTextToFit(FontAtlas& atlas, std::string_view utf8, const Rect& rect, float fontSize,
                      float minFontSize, Vector2 alignment, TextBlock& out, TextLayoutScratch& scratch) {
    const auto fits = [&](float size) {
        LayoutText(atlas, utf8, rect, size, alignment, out, scratch);
        // A hair of slack, so a block that fits exactly is not shrunk on rounding.
        return out.bounds.width <= rect.width + 0.01f && out.bounds.height <= rect.height + 0.01f;
    };
    // The lower limit is at least 1 but never above fontSize: a minimum of 30 with a fontSize of
    // 20 gives 20.
    const float least = std::min(std::max(minFontSize, 1.f), fontSize);
    if (fits(fontSize)) return fontSize;
    // The fitted size is found to within a hundredth of the range: eight halvings.
    float lo = least, hi = fontSize;
    // hi has failed to fit, and lo has fitted or is still the lower limit. From 10 to 40 the final
    // gap is 30 / 256, about 0.12 pixels.
    for (int i = 0; i < 8; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    // The last trial may have been a size that failed, so the output is laid out again at the size
    // returned.
    LayoutText(atlas, utf8, rect, lo, alignment, out, scratch);
    return lo;
}

}  // namespace engine::gl
