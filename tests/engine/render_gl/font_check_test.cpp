#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/render_gl/font_atlas.h"
#include "engine/render_gl/font_file.h"
#include "engine/render_gl/font_tables.h"
#include "support/run_binary.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes DefaultFontBytes() {
    std::ifstream in(engine::gl::FindFontFile(std::nullopt), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The table record of `tag` in a single font's directory.
std::size_t TableRecord(const Bytes& font, const char* tag) {
    const std::size_t count = font[4] << 8 | font[5];
    for (std::size_t i = 0; i < count; ++i)
        if (std::equal(tag, tag + 4, font.begin() + static_cast<long>(12 + 16 * i))) return 12 + 16 * i;
    ADD_FAILURE() << "no " << tag;
    return 0;
}

std::size_t TableOffset(const Bytes& font, const char* tag) {
    const std::size_t r = TableRecord(font, tag) + 8;
    return std::size_t{font[r]} << 24 | std::size_t{font[r + 1]} << 16 | std::size_t{font[r + 2]} << 8 |
           font[r + 3];
}

void PutU16(Bytes& font, std::size_t at, unsigned value) {
    font[at] = static_cast<unsigned char>(value >> 8);
    font[at + 1] = static_cast<unsigned char>(value);
}

TEST(FontCheck, ADamagedFontIsOneFontErrorNotACrash) {
    const Bytes good = DefaultFontBytes();
    ASSERT_GT(good.size(), 1000u);
    EXPECT_EQ(engine::gl::CheckFontTables(good.data(), good.size(), 0), std::nullopt);
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
    };
    const Damage damages[] = {
        {"cut to 8 bytes", [](Bytes& f) { f.resize(8); }},
        {"cut inside the directory", [](Bytes& f) { f.resize(40); }},
        {"cut to half", [](Bytes& f) { f.resize(f.size() / 2); }},
        {"hhea offset past the end", [](Bytes& f) { PutU16(f, TableRecord(f, "hhea") + 8, 0xFFFF); }},
        {"directory count huge", [](Bytes& f) { PutU16(f, 4, 0xFFFF); }},
        {"more glyphs than locations", [](Bytes& f) { PutU16(f, TableOffset(f, "maxp") + 4, 0xFFFF); }},
        {"no long metrics", [](Bytes& f) { PutU16(f, TableOffset(f, "hhea") + 34, 0); }},
        {"cmap subtable count huge", [](Bytes& f) { PutU16(f, TableOffset(f, "cmap") + 2, 0xFFFF); }},
    };
    testing_support::TempDir dir;
    for (const auto& d : damages) {
        Bytes font = good;
        d.apply(font);
        const auto file = dir.path() / "damaged.ttf";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
        try {
            engine::gl::FontAtlas::Load(file);
            ADD_FAILURE() << d.name << ": loaded";
        } catch (const engine::gl::FontError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos)
                << d.name << ": " << e.what();
        }
    }
}

}  // namespace

namespace {

// The fuzzer's seed font (fuzz/make_seed_font.py): a few hundred bytes with a simple and a
// composite glyph and a kern pair. The checks must let such a font through.
TEST(FontCheck, ASmallHandMadeFontLoadsWithItsGlyphsAndKerning) {
    auto atlas = engine::gl::FontAtlas::Load(std::string(testing_support::SourceDir()) +
                                             "/fuzz/corpus/font_loader/seed.ttf");
    const auto a = atlas.Glyph(U'A');
    EXPECT_GT(a.w, 0);
    EXPECT_GT(atlas.Glyph(U'V').w, 0);                    // the composite
    EXPECT_EQ(atlas.Glyph(U'Z').w, atlas.Glyph(U'?').w);  // missing: the fallback
    EXPECT_LT(atlas.Kerning(U'A', U'V'), 0);
}

}  // namespace

namespace {

// A distance field costs its area times the outline's points: a font whose every glyph box is
// four ems wide made loading take as long as several real fonts. Such glyphs are drawn as
// nothing, while the widest glyph of the default font is still drawn.
TEST(FontCheck, GlyphBoxesWiderThanAnyTextFontsAreDrawnAsNothing) {
    auto wide = engine::gl::FontAtlas::Load(std::string(testing_support::SourceDir()) +
                                            "/fuzz/corpus/font_loader/regression-wide-glyph-boxes.ttf");
    EXPECT_EQ(wide.Glyph(U'A').w, 0);
    EXPECT_GT(wide.Glyph(U'A').advance, 0);
    auto good = engine::gl::FontAtlas::FromBytes(DefaultFontBytes(), "default");
    EXPECT_GT(good.Glyph(U'W').w, 0);
    EXPECT_GT(good.Glyph(U'\u2031').w, 0);  // per ten thousand, about 1.6 ems wide
}

}  // namespace
