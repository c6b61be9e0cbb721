#pragma once
// The GL server's particles: camera-facing quads, one instance per particle, drawn at once
// in call order over the surfaces already flushed, blended and without writing depth.
// Leaves the frame's GL state (culling on, depth writes on) as it found it.
#include <span>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/particle.h"
#include "engine/render_gl/gl_api.h"
#include "engine/render_gl/gl_frame_state.h"
#include "engine/render_gl/gl_program.h"

namespace engine::gl {

class ParticlePass {
public:
    // Throws std::runtime_error when the program does not build.
    ParticlePass(const Api& api, ShaderDialect dialect);
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    // Particles in simulation space, tinted by the material's colour (none: white).
    void Draw(std::span<const Particle> particles, const Matrix4& simulationToWorld, const Material* material,
              FrameState& frame);
    // Drivers that build a program's code for the draw state at its first draw (llvmpipe)
    // would do so at the first burst, in play: one particle that leaves every pixel as it
    // was (no colour, no alpha, no depth), drawn where particles are drawn, does it now.
    void WarmUp(FrameState& frame);

private:
    const Api& api_;
    Program program_;
    GLint viewProj_ = -1, cameraRight_ = -1, cameraUp_ = -1;
    GLuint vao_ = 0, corners_ = 0, instances_ = 0;
    std::vector<float> instanceData_;
};

}  // namespace engine::gl
