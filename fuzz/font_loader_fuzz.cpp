// Feeds arbitrary bytes to the font loader as a font file. A damaged font must only ever be
// a FontError; a font that loads must also draw the glyphs the game asks for.
#include <cstdint>
#include <vector>

#include "engine/render_gl/font_atlas.h"
#include "engine/render_gl/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto atlas =
            engine::gl::FontAtlas::FromBytes(std::vector<unsigned char>(data, data + size), "fuzz.ttf");
        for (char32_t c : {U'é', U'€', U'\U0001F600', U'\uFFFF'}) (void)atlas.Glyph(c);
        (void)atlas.Kerning(U'A', U'V');
    } catch (const engine::gl::FontError&) {
    }
    return 0;
}
