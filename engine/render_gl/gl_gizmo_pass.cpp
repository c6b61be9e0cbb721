/*
 * Draws a frame's gizmo commands in two steps. Solid spheres and cubes go one by one to the mesh
 * pass, then the lines made from the command list are uploaded to a single buffer and drawn with
 * one call. The vertex layout is set once in the constructor, and the line list is a member so
 * that its memory is reused between calls.
 */
#include "engine/render_gl/gl_gizmo_pass.h"

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <type_traits>

#include "engine/render/primitive_meshes.h"
#include "engine/render_gl/gl_shaders.h"

namespace engine::gl {

// The line buffer is the vertex list as it is: three floats of position, four of colour.
static_assert(std::is_standard_layout_v<GizmoLineVertex> && sizeof(GizmoLineVertex) == 7 * sizeof(float) &&
              offsetof(GizmoLineVertex, color) == 3 * sizeof(float));

GizmoPass::GizmoPass(const Api& api, ShaderDialect dialect)
    : api_(api), program_(api, dialect, "gizmo lines", shaders::kLineVertex, shaders::kVertexColorFragment) {
    viewProj_ = program_.Uniform("uViewProj");
    api_.GenVertexArrays(1, &vao_);
    api_.BindVertexArray(vao_);
    api_.GenBuffers(1, &buffer_);
    api_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    api_.EnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so the buffer has to be bound
    // before the attributes are described.
    api_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GizmoLineVertex), nullptr);
    api_.EnableVertexAttribArray(1);
    api_.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(GizmoLineVertex),
                             reinterpret_cast<const void*>(offsetof(GizmoLineVertex, color)));
    api_.BindVertexArray(0);
}

GizmoPass::~GizmoPass() {
    api_.DeleteBuffers(1, &buffer_);
    api_.DeleteVertexArrays(1, &vao_);
}

void GizmoPass::Draw(std::span<const GizmoCommand> commands, MeshPass& solids, FrameState& frame) {
    for (const GizmoCommand& c : commands) {
        if (c.kind != GizmoCommand::Kind::Sphere && c.kind != GizmoCommand::Kind::Cube) continue;
        const bool sphere = c.kind == GizmoCommand::Kind::Sphere;
        const Mesh& mesh = *PrimitiveMeshes::Get(sphere ? PrimitiveType::Sphere : PrimitiveType::Box);
        // A sphere is scaled by its diameter, so radius 1.5 gives 3 on each axis; a cube takes its
        // size per axis from the command.
        const Vector3 size = sphere ? Vector3(c.radius * 2.f) : c.b;
        solids.DrawNow(mesh, glm::scale(glm::translate(Matrix4(1.f), c.a), size), c.color, frame);
    }
    // Counts every command, solid or wire, even when no lines follow.
    frame.counts.gizmos += static_cast<int>(commands.size());
    lines_.clear();
    AppendGizmoLines(commands, lines_);
    if (lines_.empty()) return;
    program_.Use();
    api_.UniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    api_.BindVertexArray(vao_);
    // Binding the vertex array does not restore the GL_ARRAY_BUFFER binding, and BufferData writes
    // to whichever buffer is bound there.
    api_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    api_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines_.size() * sizeof(GizmoLineVertex)),
                    lines_.data(), GL_STREAM_DRAW);
    api_.DrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size()));
    api_.BindVertexArray(0);
}

}  // namespace engine::gl
