#pragma once
// A TrueType font turned into signed-distance glyphs in one single-channel atlas, so one
// texture draws every text size crisply. Glyphs are made on first use; ASCII is made at load.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct GlyphInfo {
    // Atlas pixels (rows top-down); an empty glyph (space) has w = h = 0.
    int x = 0, y = 0, w = 0, h = 0;
    // Bitmap top-left relative to the pen on the baseline, in base pixels, y down.
    float xOffset = 0, yOffset = 0;
    float advance = 0;  // base pixels
};

class FontAtlas {
public:
    // Glyphs are made at this em size in pixels; drawing scales by fontSize / kBaseSize.
    static constexpr float kBaseSize = 48.f;
    static constexpr int kPadding = 6;
    // Distance field value on the outline; 255 / kDistanceScale per base pixel outwards.
    static constexpr unsigned char kOnEdge = 180;
    static constexpr float kDistanceScale = 180.f / kPadding;
    static constexpr int kWidth = 1024;

    // Throws FontError when the file cannot be read or holds no usable font.
    static FontAtlas Load(const std::filesystem::path& file);
    // The same from the file's bytes; `name` is the file named in errors.
    static FontAtlas FromBytes(std::vector<unsigned char> bytes, const std::string& name);

    FontAtlas(FontAtlas&&) noexcept;
    FontAtlas& operator=(FontAtlas&&) noexcept;
    ~FontAtlas();

    // Makes the glyph if needed. A codepoint the font lacks gives '?' (and that one, if
    // missing too, an empty glyph), so text always lays out.
    const GlyphInfo& Glyph(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;  // base pixels

    // Base pixels: ascent above the baseline, descent below it (negative), gap between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    int width() const { return kWidth; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Grows whenever glyphs were added, so a GPU copy knows when to upload again.
    std::uint64_t version() const { return version_; }

private:
    struct Font;
    FontAtlas();
    const GlyphInfo& Make(char32_t codepoint);
    bool Place(int w, int h, int& x, int& y);

    std::unique_ptr<Font> font_;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int height_ = 256;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace engine::gl
