#pragma once
// The GL server's lit surfaces: meshes queued during the frame and drawn at Flush, solid
// ones front to back with blending off and a cartoon outline (an inverted hull), see-through
// ones back to front over them without writing depth. Owns the mesh program and the GPU
// mesh cache. Leaves the frame's GL state (blending on, depth writes on, back faces culled)
// as it found it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render_gl/gl_api.h"
#include "engine/render_gl/gl_frame_state.h"
#include "engine/render_gl/gl_mesh_cache.h"
#include "engine/render_gl/gl_program.h"

namespace engine::gl {

class MeshPass {
public:
    // Throws std::runtime_error when the program does not build.
    MeshPass(const Api& api, ShaderDialect dialect);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // A mesh without triangles or a fully transparent material is skipped.
    void Queue(const Mesh& mesh, const Matrix4& localToWorld, const Material* material,
               const FrameState& frame);
    void Flush(FrameState& frame);
    // One surface in a flat colour at once, as blending stands, without outline (solid gizmos).
    void DrawNow(const Mesh& mesh, const Matrix4& localToWorld, const Color& color, FrameState& frame);
    // Uploads a mesh at every level of detail ahead of its first draw. Kept as if drawn in
    // `frame`, so one not drawn for a while still goes.
    void Prepare(const Mesh& mesh, const FrameState& frame);
    // Frees GPU meshes not drawn for a while; call once a frame is done.
    void EndFrame(const FrameState& frame);

    struct Look {
        Color color{0.8f, 0.8f, 0.8f, 1.f};
        Color emission = Color::Black();
        float shininess = 0.2f;
    };

private:
    struct Queued {
        const Mesh* mesh;
        Matrix4 localToWorld;
        glm::mat3 normalMatrix;
        Look look;
        float depth;
        bool outline;
        int level;           // of detail, by the size on screen
        std::size_t order;   // queue position: ties keep it, without a stable sort's buffer
        float tipRadius;     // of the part's tightest curve by its bounds, in the world
        float leastStretch;  // (least axis scale)^2 / (most): how unevenly it is stretched
        bool fromWithin;     // the eye is inside the part or near enough to cut it
        std::size_t hullFirst = 0, hullCount = 0;  // in the frame's hull indices
    };

    // How far from the eye a hull vertex's normal may turn and still show (gl_hull_faces.h).
    static float RimCosine(const Queued& d, const GpuMesh& gpu, const FrameState& frame);
    void Use(const FrameState& frame);
    void UseOutline(const FrameState& frame);
    void SetLook(const Look& look);
    void DrawSurface(const Mesh& mesh, const Matrix4& m, const glm::mat3& normal, const Look& look, int level,
                     FrameState& frame);
    // Picks the hull faces that can show, for every outlined surface, and uploads them.
    void PickHullFaces(FrameState& frame);
    void DrawHull(const Queued& d, FrameState& frame);
    // Counts what a draw sent and hands a full piece over to the rasteriser
    // (FrameState::handOverTriangles); HandOver hands over whatever is pending.
    void Sent(long long triangles, FrameState& frame);
    void HandOver(FrameState& frame);

    const Api& api_;
    Program program_;
    Program outlineProgram_;
    MeshCache meshes_;
    struct {
        GLint model, normalMatrix, viewProj, cameraPos, color, emission, shininess;
    } u_{};
    struct {
        GLint model, normalMatrix, viewProj, cameraPos, outline, color;
    } outlineU_{};
    std::vector<Queued> opaque_, transparent_;
    // The frame's outline faces, indices into each part's own vertex buffer.
    std::vector<std::uint32_t> hullIndices_;
    std::vector<float> hullFacing_;  // scratch for AppendRimFaces
    GLuint hullIndexBuffer_ = 0;
    GLuint hullUploadVao_ = 0;  // bound while the hull indices are filled in
};

}  // namespace engine::gl
