/*
 * Gathers a frame's UI items in a CPU batch and draws them with one shader program per kind of
 * quad. The constructor builds the programs, the vertex layout, the glyph texture and, if a font
 * loads, the atlas. Add only appends to the batch; the drawing waits for Flush. Flush fixes the
 * text coordinates first, because laying out text can grow the atlas, then uploads what changed,
 * draws runs of equal kind and clears the batch for the next frame.
 */
#include "engine/render_gl/gl_ui_pass.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/render_gl/font_file.h"
#include "engine/render_gl/gl_shaders.h"

namespace engine::gl {

namespace {

// Mode 0, the rectangle, has no case of its own and takes the default.
const char* UiFragmentOfMode(int mode) {
    switch (mode) {
        case UiBatch::kEllipse:
            return shaders::kUiEllipseFragment;
        case UiBatch::kText:
            return shaders::kUiTextFragment;
        case UiBatch::kOutlinedText:
            return shaders::kUiOutlinedTextFragment;
        case UiBatch::kRing:
            return shaders::kUiRingFragment;
        default:
            return shaders::kUiRectangleFragment;
    }
}

}  // namespace

UiPass::KindProgram::KindProgram(const Api& api, ShaderDialect dialect, int mode)
    : program(api, dialect, "ui " + std::to_string(mode), shaders::kUiVertex, UiFragmentOfMode(mode)) {
    screen = program.Uniform("uScreen");
    atlasUnit = program.Uniform("uAtlas");
    onEdge = program.Uniform("uOnEdge");
    outlineDepth = program.Uniform("uOutlineDepth");
}

UiPass::UiPass(const Api& api, ShaderDialect dialect, const std::optional<std::filesystem::path>& font)
    : api_(api) {
    // The array index is the mode number itself, so Flush can pick a program straight from the
    // value stored in a vertex.
    for (int mode = 0; mode < static_cast<int>(programs_.size()); ++mode)
        programs_[static_cast<std::size_t>(mode)] = std::make_unique<KindProgram>(api, dialect, mode);

    api_.GenVertexArrays(1, &vao_);
    api_.BindVertexArray(vao_);
    api_.GenBuffers(1, &buffer_);
    api_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = UiBatch::kFloatsPerVertex * sizeof(float);
    // These sizes must add up to kFloatsPerVertex and follow the order in which UiBatch::Quad
    // writes. With 4-byte floats the offsets come to 0, 8, 16, 32 and 36 in a stride of 40.
    const GLint sizes[] = {2, 2, 4, 1, 1};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        api_.EnableVertexAttribArray(a);
        api_.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
    api_.BindVertexArray(0);

    api_.GenTextures(1, &texture_);
    api_.BindTexture(GL_TEXTURE_2D, texture_);
    // No mipmaps are uploaded, and GL's default minifying filter would need them for the texture
    // to be complete.
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    try {
        atlas_ = FontAtlas::Load(FindFontFile(font));
    } catch (const std::exception& e) {
        Log::Error("texts are not drawn: {}", e.what());
    }
}

UiPass::~UiPass() {
    // The GL context must still be current here.
    api_.DeleteBuffers(1, &buffer_);
    api_.DeleteVertexArrays(1, &vao_);
    api_.DeleteTextures(1, &texture_);
}

void UiPass::Add(const UIDrawItem& item, FrameState& frame) {
    frame.counts.glyphs += batch_.Add(item, atlas_ ? &*atlas_ : nullptr);
    ++frame.counts.uiItems;
}

void UiPass::UploadAtlas() {
    // The starting value of all ones stands for "nothing uploaded yet".
    if (!atlas_ || atlas_->version() == uploadedVersion_) return;
    api_.BindTexture(GL_TEXTURE_2D, texture_);
    // Rows are one byte per texel and tightly packed. With GL's default alignment of 4, a width of
    // 510 would be read as rows of 512 and the glyphs would shear.
    api_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_->width(), atlas_->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_->pixels().data());
    uploadedVersion_ = atlas_->version();
}

void UiPass::Use(const KindProgram& p, const FrameState& frame) const {
    p.program.Use();
    api_.Uniform2f(p.screen, static_cast<float>(frame.info.width), static_cast<float>(frame.info.height));
    api_.Uniform1i(p.atlasUnit, 0);
    // Sampling a GL_R8 texture yields 0..1, so thresholds given in byte units are divided by 255.
    api_.Uniform1f(p.onEdge, FontAtlas::kOnEdge / 255.f);
    api_.Uniform1f(p.outlineDepth, 2.5f * FontAtlas::kDistanceScale / 255.f);
}

void UiPass::Flush(const FrameState& frame) {
    if (batch_.vertexCount() == 0) return;
    if (atlas_) {
        // This must come after the frame's last Add, when the atlas size is final, and just once,
        // since it scales the vertices in place.
        batch_.NormalizeTextCoordinates(atlas_->width(), atlas_->height());
        UploadAtlas();
    }
    api_.Disable(GL_DEPTH_TEST);
    api_.Disable(GL_CULL_FACE);
    api_.ActiveTexture(GL_TEXTURE0);
    api_.BindTexture(GL_TEXTURE_2D, texture_);
    api_.BindVertexArray(vao_);
    api_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto& v = batch_.vertices();
    api_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                    GL_STREAM_DRAW);
    // Runs of quads of one kind, in the batch's order, so what overlaps stays in order.
    const int vertices = batch_.vertexCount();
    auto modeAt = [&](int vertex) {
        // Float 8 of a vertex is its mode; adding a half makes the cast round to the nearest
        // integer.
        return static_cast<std::size_t>(v[static_cast<std::size_t>(vertex) * UiBatch::kFloatsPerVertex + 8] +
                                        0.5f);
    };
    // Two rectangles followed by a text of one glyph give two draws: vertices 0 to 11, then 12 to
    // 17.
    for (int first = 0; first < vertices;) {
        const std::size_t mode = std::min(modeAt(first), programs_.size() - 1);
        // A quad is six vertices sharing one mode, so testing the first of each six is enough.
        int end = first + 6;
        while (end < vertices && std::min(modeAt(end), programs_.size() - 1) == mode) end += 6;
        end = std::min(end, vertices);
        Use(*programs_[mode], frame);
        api_.DrawArrays(GL_TRIANGLES, first, end - first);
        first = end;
    }
    api_.BindVertexArray(0);
    api_.Enable(GL_CULL_FACE);
    api_.Enable(GL_DEPTH_TEST);
    batch_.Clear();
}

}  // namespace engine::gl
