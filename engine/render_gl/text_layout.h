#pragma once
// Lays a UI text out in its rectangle: UTF-8, explicit line breaks, word wrap at the
// rectangle's width (a word longer than the width overflows rather than being cut), kerning,
// and the block aligned by fractions of the rectangle. Lines that do not fit vertically
// overflow too, so a text is never silently cut short.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/render_gl/font_atlas.h"

namespace engine::gl {

struct GlyphQuad {
    Rect screen;  // pixels, bottom-left origin
    // Atlas pixels at the quad's bottom-left and top-right; pixels rather than 0..1 because
    // the atlas may grow while a frame's texts are laid out.
    Vector2 texelMin;
    Vector2 texelMax;
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    Rect bounds;  // the laid-out lines' pen boxes (advance wide, line high)
};

// Working storage of a layout. Kept by a caller that lays texts out often (a text that pulses
// in size misses every cache), so that a layout allocates nothing once it has grown.
struct TextLayoutScratch {
    struct Line {
        std::size_t begin = 0, end = 0;  // codepoints of the line
        float width = 0;                 // base pixels
    };
    std::u32string codepoints;
    std::vector<Line> lines;
};

// `alignment`: x 0 left .. 1 right, y 0 bottom .. 1 top. fontSize is the em size in pixels.
TextBlock LayoutText(FontAtlas& atlas, std::string_view utf8, const Rect& rect, float fontSize,
                     Vector2 alignment);
// The same layout into `out`, reusing its quad list and the scratch's storage.
void LayoutText(FontAtlas& atlas, std::string_view utf8, const Rect& rect, float fontSize, Vector2 alignment,
                TextBlock& out, TextLayoutScratch& scratch);

// Best fit: the layout at the largest size from fontSize down to minFontSize whose lines fit
// the rectangle both ways (wrapping as LayoutText does); at minFontSize when none fits, so a
// text too long for its box still overflows rather than vanishing. Returns the size used.
float LayoutTextToFit(FontAtlas& atlas, std::string_view utf8, const Rect& rect, float fontSize,
                      float minFontSize, Vector2 alignment, TextBlock& out, TextLayoutScratch& scratch);

// Codepoints of a UTF-8 string; each malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
void DecodeUtf8(std::string_view utf8, std::u32string& out);

}  // namespace engine::gl
