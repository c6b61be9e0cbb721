#pragma once
// The OpenGL 3.3 core render server (its shaders also build as GLSL ES 3.00): lit primitives
// with a cartoon outline, camera-facing particle quads, gizmo lines, and the UI on top at
// screen resolution (rectangles, anti-aliased ellipses, signed-distance text). It draws into
// whatever context is current; the window driver owns the context and shows the frame.
// Each of those is a pass of its own (gl_mesh_pass.h, gl_particle_pass.h, gl_gizmo_pass.h,
// gl_ui_pass.h) sharing a FrameState; the server routes calls and orders the flushes.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/render_server.h"
#include "engine/render_gl/gl_api.h"
#include "engine/render_gl/gl_frame_state.h"
#include "engine/render_gl/gl_program.h"
#include "engine/render_gl/rgba_image.h"

namespace engine {

struct GlRenderServerOptions {
    // The UI font; empty: FindFontFile's search ($ORBDANCE_FONT, then DejaVu Sans Bold).
    std::optional<std::filesystem::path> font;
    gl::ShaderDialect dialect = gl::ShaderDialect::Desktop330;
    // Dark edges round solid shapes, in pixels at a 960-pixel-high screen (scaled with it);
    // 0 turns them off.
    float outlinePixels = 2.5f;
    // Surfaces are handed to the rasteriser (glFlush) every this many triangles sent, so a
    // software rasteriser, which starts on a frame's commands only when they are flushed,
    // draws the first ones while the game thread sends the rest instead of waiting for the
    // whole frame; a GPU driver already works while commands arrive, and on a tiling GPU a
    // flush in mid-frame costs a pass over its tiles. Unset: on for Mesa's software
    // rasterisers (llvmpipe, softpipe), off otherwise; 0 turns it off.
    std::optional<int> handOverTriangles;
    // Outline hulls draw only the faces that can show past their part, picked on the CPU each
    // frame; false draws every back face, the picture the picked ones must give.
    bool pickHullFaces = true;
};

class GlRenderServer final : public RenderServer {
public:
    using Counts = gl::FrameCounts;

    // Needs a current OpenGL 3.3 core (or ES 3) context and a way to look its functions up;
    // throws std::runtime_error naming what is missing. A font that cannot be found or read
    // is one error in the log: texts are then not drawn and everything else is.
    explicit GlRenderServer(const gl::ProcLoader& loader, GlRenderServerOptions options = {});
    // The context must still be current.
    ~GlRenderServer() override;
    GlRenderServer(const GlRenderServer&) = delete;
    GlRenderServer& operator=(const GlRenderServer&) = delete;

    void BeginFrame(const FrameInfo& frame) override;
    void DrawMesh(const Mesh& mesh, const Matrix4& localToWorld, const Material* material) override;
    void DrawParticles(std::span<const Particle> particles, const Matrix4& simulationToWorld,
                       const Material* material) override;
    void DrawUI(const UIDrawItem& item) override;
    void DrawGizmos(std::span<const GizmoCommand> commands) override;
    void EndFrame() override;
    void PrepareMesh(const Mesh& mesh) override;

    // The last finished frame as drawn, before the window shows it (call between EndFrame
    // and the buffer swap). std::logic_error before the first frame.
    gl::RgbaImage ReadFrame() const;

    // Waits until everything sent has been drawn (benchmarks: the rasteriser's share).
    void Finish() const;

    const Counts& lastFrame() const;
    bool hasFont() const;
    // The piece size in use (GlRenderServerOptions::handOverTriangles), 0 for none.
    int handOverTriangles() const;
    // GL_RENDERER and GL_VERSION, for the log.
    std::string description() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
