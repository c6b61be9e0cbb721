#pragma once
// The default UI font, baked once per test program (baking is the slow part).
#include <optional>

#include "engine/render_gl/font_atlas.h"
#include "engine/render_gl/font_file.h"

namespace render_gl_testing {

inline engine::gl::FontAtlas& DefaultFontAtlas() {
    static engine::gl::FontAtlas atlas = engine::gl::FontAtlas::Load(engine::gl::FindFontFile(std::nullopt));
    return atlas;
}

}  // namespace render_gl_testing
