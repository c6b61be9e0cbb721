#pragma once
// The GL server's UI: rectangles, ellipses and signed-distance text batched through the frame
// and drawn at Flush on top of everything, at screen resolution, with depth test and culling
// off while it draws (and on again after). Owns the font atlas and its texture; without a
// font (one error in the log) texts are skipped and everything else is drawn.
#include <array>
#include <filesystem>
#include <memory>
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
    // One program per kind of quad (UiBatch::Mode) and its uniforms.
    struct KindProgram {
        KindProgram(const Api& api, ShaderDialect dialect, int mode);
        Program program;
        GLint screen = -1, atlasUnit = -1, onEdge = -1, outlineDepth = -1;
    };
    void Use(const KindProgram& p, const FrameState& frame) const;

    const Api& api_;
    std::array<std::unique_ptr<KindProgram>, 5> programs_;
    GLuint vao_ = 0, buffer_ = 0, texture_ = 0;
    std::optional<FontAtlas> atlas_;
    std::uint64_t uploadedVersion_ = ~0ull;
    UiBatch batch_;
};

}  // namespace engine::gl
