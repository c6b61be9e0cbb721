#pragma once
// The GL server's gizmos: solid spheres and cubes as flat-coloured primitive meshes (through
// the mesh pass), then every wire shape as one batch of coloured lines, drawn at once over
// what was flushed before. Changes no GL state beyond its program and vertex array.
#include <span>
#include <vector>

#include "engine/render/gizmo_command.h"
#include "engine/render/gizmo_lines.h"
#include "engine/render_gl/gl_api.h"
#include "engine/render_gl/gl_frame_state.h"
#include "engine/render_gl/gl_mesh_pass.h"
#include "engine/render_gl/gl_program.h"

namespace engine::gl {

class GizmoPass {
public:
    // Throws std::runtime_error when the program does not build.
    GizmoPass(const Api& api, ShaderDialect dialect);
    ~GizmoPass();
    GizmoPass(const GizmoPass&) = delete;
    GizmoPass& operator=(const GizmoPass&) = delete;

    void Draw(std::span<const GizmoCommand> commands, MeshPass& solids, FrameState& frame);

private:
    const Api& api_;
    Program program_;
    GLint viewProj_ = -1;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<GizmoLineVertex> lines_;
};

}  // namespace engine::gl
