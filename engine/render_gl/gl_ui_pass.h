#pragma once
// The GL server's UI: rectangles, ellipses and signed-distance text batched through the frame
// and drawn at Flush on top of everything, at screen resolution, with depth test and culling
// off while it draws (and on again after). Owns the font atlas and its texture; without a
// font (one error in the log) texts are skipped and everything else is drawn.
#include <filesystem>
#include <optional>

#include "engine/render/render_server.h"
#include "engine/render_gl/font_atlas.h"
#include "engine/render_gl/gl_api.h"
#include "engine/render_gl/gl_frame_state.h"
#include "engine/render_gl/gl_program.h"
#include "engine/render_gl/ui_batch.h"

namespace engine::gl {

class UiPass {
public:
    // Throws std::runtime_error when the program does not build. `font` as FindFontFile.
    UiPass(const Api& api, ShaderDialect dialect, const std::optional<std::filesystem::path>& font);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Add(const UIDrawItem& item, FrameState& frame);
    void Flush(const FrameState& frame);
    bool hasFont() const { return atlas_.has_value(); }

private:
    void UploadAtlas();

    const Api& api_;
    Program program_;
    GLint screen_ = -1, atlasUnit_ = -1, onEdge_ = -1, outlineDepth_ = -1;
    GLuint vao_ = 0, buffer_ = 0, texture_ = 0;
    std::optional<FontAtlas> atlas_;
    std::uint64_t uploadedVersion_ = ~0ull;
    UiBatch batch_;
};

}  // namespace engine::gl
