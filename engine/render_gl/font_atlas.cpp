#include "engine/render_gl/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/file_read.h"
#include "engine/render_gl/font_file.h"
#include "engine/render_gl/font_tables.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::gl {

namespace {
// DejaVu Sans Bold is 700 KiB; CJK fonts reach a few tens of MiB.
constexpr std::size_t kMaximumFontFileBytes = std::size_t{64} << 20;
}  // namespace

struct FontAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
};

FontAtlas::FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;
FontAtlas::~FontAtlas() = default;

FontAtlas FontAtlas::Load(const std::filesystem::path& file) {
    FileReadResult read = ReadRegularFile(file, kMaximumFontFileBytes);
    if (read.status != FileReadStatus::Ok)
        throw FontError("cannot read font file " + file.string() +
                        (read.problem.empty() ? "" : ": " + read.problem));
    return FromBytes(std::vector<unsigned char>(read.bytes.begin(), read.bytes.end()), file.string());
}

FontAtlas FontAtlas::FromBytes(std::vector<unsigned char> bytes, const std::string& name) {
    auto font = std::make_unique<Font>();
    font->data = std::move(bytes);
    // A font collection's header is 16 bytes; the offset reader does not check for them.
    const int offset = font->data.size() < 16 ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0) throw FontError(name + " is not a TrueType font");
    if (auto problem =
            CheckFontTables(font->data.data(), font->data.size(), static_cast<std::size_t>(offset)))
        throw FontError(name + " is not a usable TrueType font: " + *problem);
    if (!stbtt_InitFont(&font->info, font->data.data(), offset))
        throw FontError(name + " is not a TrueType font");
    // Positioning tables are too intricate to check; kerning comes from the checked kern table.
    font->info.gpos = 0;
    font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, kBaseSize);

    FontAtlas atlas;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    atlas.ascent_ = static_cast<float>(ascent) * font->scale;
    atlas.descent_ = static_cast<float>(descent) * font->scale;
    atlas.lineGap_ = static_cast<float>(gap) * font->scale;
    atlas.font_ = std::move(font);
    atlas.pixels_.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(atlas.height_), 0);
    for (char32_t c = 32; c < 127; ++c) atlas.Glyph(c);
    return atlas;
}

const GlyphInfo& FontAtlas::Glyph(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    const int cp = static_cast<int>(codepoint);
    // A character map may name glyphs the font does not have; their metrics would be read
    // from past the metrics table.
    const int index = codepoint > 0x10FFFF ? 0 : stbtt_FindGlyphIndex(&font_->info, cp);
    if (index <= 0 || index >= font_->info.numGlyphs) {
        if (codepoint != U'?') {
            const GlyphInfo fallback = Glyph(U'?');
            return glyphs_.emplace(codepoint, fallback).first->second;
        }
        return glyphs_.emplace(codepoint, GlyphInfo{}).first->second;
    }
    return Make(codepoint);
}

const GlyphInfo& FontAtlas::Make(char32_t codepoint) {
    const int cp = static_cast<int>(codepoint);
    GlyphInfo g;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &lsb);
    g.advance = static_cast<float>(advance) * font_->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // A damaged glyph box would ask for a bitmap of gigabytes, and a distance field costs its
    // area times the outline's points: glyphs of more than a few ems a side, or of more area than
    // any glyph of a text font (the widest DejaVu glyph is under 2 em by 1.3 em), are drawn as
    // nothing.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBox(&font_->info, cp, &x0, &y0, &x1, &y1);
    const float limit = 4 * kBaseSize;
    const float areaLimit = 2.5f * kBaseSize * kBaseSize;
    const float boxW = static_cast<float>(x1 - x0) * font_->scale;
    const float boxH = static_cast<float>(y1 - y0) * font_->scale;
    const bool sane = x1 >= x0 && y1 >= y0 && boxW <= limit && boxH <= limit && boxW * boxH <= areaLimit;
    unsigned char* sdf = sane ? stbtt_GetCodepointSDF(&font_->info, font_->scale, cp, kPadding, kOnEdge,
                                                      kDistanceScale, &w, &h, &xoff, &yoff)
                              : nullptr;
    if (sdf && w > 0 && h > 0 && Place(w, h, g.x, g.y)) {
        g.w = w;
        g.h = h;
        g.xOffset = static_cast<float>(xoff);
        g.yOffset = static_cast<float>(yoff);
        for (int row = 0; row < h; ++row)
            std::memcpy(
                &pixels_[static_cast<std::size_t>(g.y + row) * kWidth + static_cast<std::size_t>(g.x)],
                sdf + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                static_cast<std::size_t>(w));
        ++version_;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(codepoint, g).first->second;
}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w > kWidth) return false;
    if (shelfX_ + w > kWidth) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The atlas grows downwards as glyphs arrive; 4096 rows hold thousands of glyphs.
    while (shelfY_ + h > height_) {
        if (height_ >= 4096) return false;
        height_ *= 2;
        pixels_.resize(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height_), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right))) *
           font_->scale;
}

}  // namespace engine::gl
