/*
 * Turns a span of particles into one instanced draw call. Draw works out world centres, sizes and
 * tinted colours on the CPU and uploads them, and the vertex shader spreads four shared corners
 * along the camera's axes. The constructor fixes the buffer layout in the vertex array, so Draw
 * must pack its floats in the same order.
 */
#include "engine/render_gl/gl_particle_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render_gl/gl_shaders.h"

namespace engine::gl {

ParticlePass::ParticlePass(const Api& api, ShaderDialect dialect)
    : api_(api),
      program_(api, dialect, "particles", shaders::kParticleVertex, shaders::kVertexColorFragment) {
    viewProj_ = program_.Uniform("uViewProj");
    cameraRight_ = program_.Uniform("uCameraRight");
    cameraUp_ = program_.Uniform("uCameraUp");

    // Triangle-strip order, half a unit either side of the centre, so a particle's size is the
    // full edge of its quad.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    api_.GenVertexArrays(1, &vao_);
    api_.BindVertexArray(vao_);
    api_.GenBuffers(1, &corners_);
    api_.BindBuffer(GL_ARRAY_BUFFER, corners_);
    api_.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    api_.EnableVertexAttribArray(0);
    api_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Per instance: centre and size, then colour.
    api_.GenBuffers(1, &instances_);
    api_.BindBuffer(GL_ARRAY_BUFFER, instances_);
    // Eight floats per particle make a 32-byte stride: attribute 1 starts at byte 0, attribute 2
    // at byte 16.
    for (GLuint a : {1u, 2u}) {
        api_.EnableVertexAttribArray(a);
        api_.VertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                 reinterpret_cast<const void*>((a - 1) * 4 * sizeof(float)));
        api_.VertexAttribDivisor(a, 1);
    }
    api_.BindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    const GLuint buffers[] = {corners_, instances_};
    api_.DeleteBuffers(2, buffers);
    api_.DeleteVertexArrays(1, &vao_);
}

void ParticlePass::Draw(std::span<const Particle> particles, const Matrix4& simulationToWorld,
                        const Material* material, FrameState& frame) {
    if (particles.empty()) return;
    const Color tint = material ? material->color : Color::White();
    // A quad has one size, so uneven scaling is averaged: axis lengths 1, 1 and 4 give 2, and size
    // 0.5 becomes 1.
    const float scale =
        (glm::length(Vector3(simulationToWorld[0])) + glm::length(Vector3(simulationToWorld[1])) +
         glm::length(Vector3(simulationToWorld[2]))) /
        3.f;
    instanceData_.clear();
    instanceData_.reserve(particles.size() * 8);
    for (const Particle& p : particles) {
        const Vector3 w = Vector3(simulationToWorld * Vector4(p.position, 1.f));
        instanceData_.insert(instanceData_.end(),
                             {w.x, w.y, w.z, p.size * scale, p.color.r * tint.r, p.color.g * tint.g,
                              p.color.b * tint.b, p.color.a * tint.a});
    }
    program_.Use();
    api_.UniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    api_.Uniform3f(cameraRight_, frame.cameraRight.x, frame.cameraRight.y, frame.cameraRight.z);
    api_.Uniform3f(cameraUp_, frame.cameraUp.x, frame.cameraUp.y, frame.cameraUp.z);
    api_.BindVertexArray(vao_);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, which the upload below needs.
    api_.BindBuffer(GL_ARRAY_BUFFER, instances_);
    api_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                    instanceData_.data(), GL_STREAM_DRAW);
    // Along the camera's right and up axes the strip winds counterclockwise, which the frame's
    // clockwise front face would cull.
    api_.Disable(GL_CULL_FACE);
    api_.DepthMask(GL_FALSE);
    api_.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    api_.DepthMask(GL_TRUE);
    api_.Enable(GL_CULL_FACE);
    api_.BindVertexArray(0);
    frame.counts.particles += static_cast<int>(particles.size());
}

// Needs the frame's blending on: with alpha 0 it keeps the destination as it is. The count is put
// back so the statistics leave this particle out.
void ParticlePass::WarmUp(FrameState& frame) {
    Particle unseen;
    unseen.color = Color(0.f, 0.f, 0.f, 0.f);
    const int counted = frame.counts.particles;
    Draw(std::span<const Particle>(&unseen, 1), Matrix4(1.f), nullptr, frame);
    frame.counts.particles = counted;
}

}  // namespace engine::gl
