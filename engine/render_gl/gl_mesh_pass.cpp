#include "engine/render_gl/gl_mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render_gl/gl_hull_faces.h"
#include "engine/render_gl/gl_shaders.h"
#include "engine/render_gl/gl_visibility.h"

namespace engine::gl {
namespace {

// Meshes not drawn for this many frames leave the GPU.
constexpr std::uint64_t kMeshIdleFrames = 600;
// Outlines are for characters and props. A slab bigger than this (a floor, a backdrop) gets
// none: its edges are rarely seen and its hull would cost a screenful of fragments.
constexpr float kOutlineMaxExtent = 5.f;

// How much a transform stretches each of the mesh's own axes.
Vector3 AxisScales(const Matrix4& m) {
    return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

// The near plane's distance of a perspective projection, looking down -z or +z.
float NearDistance(const Matrix4& projection) {
    return std::abs(projection[3][2]) / (std::abs(projection[2][2]) + 1.f);
}

// Coarser meshes for what is small on screen, by its size in pixels (gl_mesh_lod.h): below
// these a surface's facets are a few pixels wide at the coarser level.
constexpr float kDetailPixels[] = {150.f, 50.f};
// Below this size on screen a part gets no outline: its rim would be a pixel or two of a
// hand, an eye or a shard, while its hull cost as many triangles as the part itself (in a
// level, a fifth of all the triangles drawn).
constexpr float kOutlineMinPixels = 30.f;

// The size of a world extent on screen in pixels; orthographic views count as large.
float PixelsOnScreen(float worldExtent, float depth, const FrameState& frame) {
    const float focal = std::abs(frame.info.projection[1][1]);
    if (depth <= 1e-3f || focal <= 0 || frame.info.projection[2][3] == 0) return kDetailPixels[0];
    return worldExtent * focal * 0.5f * static_cast<float>(frame.info.height) / depth;
}

int DetailLevel(float pixels) {
    return pixels < kDetailPixels[1] ? 2 : pixels < kDetailPixels[0] ? 1 : 0;
}

glm::mat3 NormalMatrixOf(const Matrix4& m) {
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(m));
    if (!std::isfinite(normal[0][0] + normal[1][1] + normal[2][2] + normal[0][1] + normal[1][0]))
        normal = glm::mat3(m);  // a flattened object: any normal will do
    return normal;
}

MeshPass::Look LookOfMaterial(const Material* m) {
    if (!m) return {};
    return {m->color, m->emission, std::clamp(m->shininess, 0.f, 1.f)};
}

}  // namespace

MeshPass::MeshPass(const Api& api, ShaderDialect dialect)
    : api_(api),
      program_(api, dialect, "mesh", shaders::kMeshVertex, shaders::kVertexColorFragment),
      outlineProgram_(api, dialect, "outline", shaders::kOutlineVertex, shaders::kVertexColorFragment),
      meshes_(api) {
    const Program& p = program_;
    u_ = {p.Uniform("uModel"), p.Uniform("uNormalMatrix"), p.Uniform("uViewProj"), p.Uniform("uCameraPos"),
          p.Uniform("uColor"), p.Uniform("uEmission"),     p.Uniform("uShininess")};
    const Program& o = outlineProgram_;
    outlineU_ = {o.Uniform("uModel"),     o.Uniform("uNormalMatrix"), o.Uniform("uViewProj"),
                 o.Uniform("uCameraPos"), o.Uniform("uOutline"),      o.Uniform("uColor")};
    api_.GenBuffers(1, &hullIndexBuffer_);
    api_.GenVertexArrays(1, &hullUploadVao_);
}

MeshPass::~MeshPass() {
    api_.DeleteVertexArrays(1, &hullUploadVao_);
    api_.DeleteBuffers(1, &hullIndexBuffer_);
}

void MeshPass::Queue(const Mesh& mesh, const Matrix4& localToWorld, const Material* material,
                     const FrameState& frame) {
    if (mesh.indices.empty()) return;
    const Look look = LookOfMaterial(material);
    if (look.color.a <= 0) return;
    if (OutsideView(mesh.bounds(), frame.viewProj * localToWorld)) return;
    const float depth = glm::dot(Vector3(localToWorld[3]) - frame.cameraPos, frame.cameraForward);
    const Bounds bounds = mesh.bounds();
    const Vector3 localSize = bounds.size();
    const Vector3 scales = AxisScales(localToWorld);
    const Vector3 size = localSize * scales;
    const float extent = std::max({size.x, size.y, size.z});
    const float pixels = PixelsOnScreen(extent, depth, frame);
    const bool outline = extent <= kOutlineMaxExtent && pixels >= kOutlineMinPixels;
    const int level = DetailLevel(pixels);
    // The rim turns fastest where the part is tightest: by its bounds, at the tip of a
    // stretched round part, whose radius there is thinnest * thinnest / longest / 2. Stretched
    // unevenly, a curve of the mesh's own radius r becomes as tight as r * least^2 / most,
    // which the bounds miss for a capsule squashed along its axis (its caps); the smaller of
    // the two is taken when the hull faces are picked.
    const float thinnest = std::min({size.x, size.y, size.z});
    const float tipRadius = extent > 0 ? thinnest * thinnest / extent * 0.5f : 0.f;
    const float leastScale = std::min({scales.x, scales.y, scales.z});
    const float mostScale = std::max({scales.x, scales.y, scales.z});
    const float leastStretch = mostScale > 0 ? leastScale * leastScale / mostScale : 0.f;
    // An eye inside a part or near enough for the near plane to cut it sees its hull from
    // within, where every face is a back face turned away: all of them are kept.
    // The bounding sphere first, then the part's own box, grown by that reach; only for parts
    // that get a hull at all.
    bool fromWithin = false;
    if (outline && frame.info.projection[2][3] != 0) {
        const float margin = frame.outlineScale * std::max(depth, 0.f) + NearDistance(frame.info.projection);
        const Vector3 centre(localToWorld * Vector4(bounds.center(), 1.f));
        const float reach = 0.5f * glm::length(size) + margin;
        const Vector3 toEye = frame.cameraPos - centre;
        if (glm::dot(toEye, toEye) <= reach * reach) {
            const Vector3 eye(glm::inverse(localToWorld) * Vector4(frame.cameraPos, 1.f));
            const Vector3 grown = 0.5f * localSize + Vector3(leastScale > 0 ? margin / leastScale : 0.f);
            const Vector3 offset = glm::abs(eye - bounds.center());
            fromWithin =
                leastScale <= 0 || (offset.x <= grown.x && offset.y <= grown.y && offset.z <= grown.z);
        }
    }
    auto& queue = look.color.a < 0.999f ? transparent_ : opaque_;
    queue.push_back({&mesh, localToWorld, NormalMatrixOf(localToWorld), look, depth, outline, level,
                     queue.size(), tipRadius, leastStretch, fromWithin});
}

// Solid surfaces go front to back with blending off, so hidden pixels are rejected by depth
// before they are shaded (most of a software rasteriser's time is shading); see-through ones
// follow back to front over them.
void MeshPass::Flush(FrameState& frame) {
    if (!opaque_.empty()) {
        std::sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
        });
        Use(frame);
        api_.Disable(GL_BLEND);
        for (const Queued& d : opaque_)
            DrawSurface(*d.mesh, d.localToWorld, d.normalMatrix, d.look, d.level, frame);
        // Hulls after every surface: they lie behind their own surface but for the rim, so
        // depth decides alike in either order, and this way one program serves them all.
        if (frame.outlineScale > 0) {
            // The rasteriser draws the surfaces while the hull faces are picked.
            HandOver(frame);
            PickHullFaces(frame);
            if (!hullIndices_.empty()) {
                UseOutline(frame);
                api_.CullFace(GL_FRONT);
                for (const Queued& d : opaque_)
                    if (d.hullCount) DrawHull(d, frame);
                api_.CullFace(GL_BACK);
            }
        }
        api_.Enable(GL_BLEND);
        api_.BindVertexArray(0);
        opaque_.clear();
    }
    if (!transparent_.empty()) {
        std::sort(transparent_.begin(), transparent_.end(), [](const Queued& a, const Queued& b) {
            return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
        });
        Use(frame);
        api_.DepthMask(GL_FALSE);
        for (const Queued& d : transparent_)
            DrawSurface(*d.mesh, d.localToWorld, d.normalMatrix, d.look, d.level, frame);
        api_.DepthMask(GL_TRUE);
        api_.BindVertexArray(0);
        transparent_.clear();
    }
    // Particles and the UI are built on the CPU next.
    HandOver(frame);
}

void MeshPass::DrawNow(const Mesh& mesh, const Matrix4& localToWorld, const Color& color, FrameState& frame) {
    Use(frame);
    Look look;
    look.color = color;
    DrawSurface(mesh, localToWorld, NormalMatrixOf(localToWorld), look, 0, frame);
    api_.BindVertexArray(0);
}

void MeshPass::Prepare(const Mesh& mesh, const FrameState& frame) {
    if (mesh.indices.empty()) return;
    for (int level = 0; level < MeshCache::kLevels; ++level) meshes_.Get(mesh, frame.number, level);
}

void MeshPass::EndFrame(const FrameState& frame) {
    meshes_.Evict(frame.number, kMeshIdleFrames);
}

void MeshPass::Use(const FrameState& frame) {
    program_.Use();
    api_.UniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    api_.Uniform3f(u_.cameraPos, frame.cameraPos.x, frame.cameraPos.y, frame.cameraPos.z);
}

void MeshPass::SetLook(const Look& look) {
    api_.Uniform4f(u_.color, look.color.r, look.color.g, look.color.b, look.color.a);
    api_.Uniform3f(u_.emission, look.emission.r, look.emission.g, look.emission.b);
    api_.Uniform1f(u_.shininess, look.shininess);
}

void MeshPass::UseOutline(const FrameState& frame) {
    outlineProgram_.Use();
    api_.UniformMatrix4fv(outlineU_.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    api_.Uniform3f(outlineU_.cameraPos, frame.cameraPos.x, frame.cameraPos.y, frame.cameraPos.z);
    api_.Uniform1f(outlineU_.outline, frame.outlineScale);
}

void MeshPass::DrawSurface(const Mesh& mesh, const Matrix4& m, const glm::mat3& normal, const Look& look,
                           int level, FrameState& frame) {
    const GpuMesh& gpu = meshes_.Get(mesh, frame.number, level);
    api_.UniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(m));
    api_.UniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    api_.BindVertexArray(gpu.vao);
    SetLook(look);
    api_.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++frame.counts.meshDraws;
    Sent(gpu.indexCount / 3, frame);
}

float MeshPass::RimCosine(const Queued& d, const GpuMesh& gpu, const FrameState& frame) {
    float tip = d.tipRadius;
    if (gpu.tightestRadius > 0) tip = std::min(tip, gpu.tightestRadius * d.leastStretch);
    return HullRimCosine(PixelsOnScreen(tip, d.depth, frame),
                         PixelsOnScreen(frame.outlineScale * d.depth, d.depth, frame));
}

void MeshPass::PickHullFaces(FrameState& frame) {
    hullIndices_.clear();
    // Facing is judged from the eye; an orthographic view has none, and draws whole hulls, as
    // a server told not to pick does.
    const bool fromEye = frame.info.projection[2][3] != 0 && frame.pickHullFaces;
    for (Queued& d : opaque_) {
        d.hullFirst = hullIndices_.size();
        if (d.outline) {
            const GpuMesh& gpu = meshes_.Get(*d.mesh, frame.number, d.level);
            if (fromEye)
                AppendRimFaces(gpu.faces, gpu.hullVertices, d.localToWorld, d.normalMatrix, frame.cameraPos,
                               gpu.creased || d.fromWithin ? 1.f : RimCosine(d, gpu, frame), hullFacing_,
                               hullIndices_);
            else
                AppendAllFaces(gpu.faces, hullIndices_);
        }
        d.hullCount = hullIndices_.size() - d.hullFirst;
    }
    if (hullIndices_.empty()) return;
    // Filled through the index target: WebGL gives a buffer the type of its first binding and
    // then refuses it as indices if that was the array target. The index binding belongs to the
    // bound vertex array, so one of the pass's own is bound for it, and no mesh's changes.
    api_.BindVertexArray(hullUploadVao_);
    api_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, hullIndexBuffer_);
    api_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(hullIndices_.size() * sizeof(std::uint32_t)), hullIndices_.data(),
                    GL_STREAM_DRAW);
}

// Inverted hull: the picked back faces pushed out along the normals, in a dark shade of the
// surface's own colour. The part's vertices with the frame's hull indices.
void MeshPass::DrawHull(const Queued& d, FrameState& frame) {
    const GpuMesh& gpu = meshes_.Get(*d.mesh, frame.number, d.level);
    const Look& look = d.look;
    api_.UniformMatrix4fv(outlineU_.model, 1, GL_FALSE, glm::value_ptr(d.localToWorld));
    api_.UniformMatrix3fv(outlineU_.normalMatrix, 1, GL_FALSE, glm::value_ptr(d.normalMatrix));
    api_.BindVertexArray(gpu.vao);
    api_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, hullIndexBuffer_);
    api_.Uniform4f(outlineU_.color, look.color.r * 0.28f, look.color.g * 0.22f, look.color.b * 0.3f + 0.03f,
                   1.f);
    api_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.hullCount), GL_UNSIGNED_INT,
                      reinterpret_cast<const void*>(d.hullFirst * sizeof(std::uint32_t)));
    api_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    Sent(static_cast<long long>(d.hullCount / 3), frame);
}

void MeshPass::Sent(long long triangles, FrameState& frame) {
    frame.counts.triangles += triangles;
    frame.sentSinceHandOver += triangles;
    if (frame.handOverTriangles > 0 && frame.sentSinceHandOver >= frame.handOverTriangles) HandOver(frame);
}

void MeshPass::HandOver(FrameState& frame) {
    if (frame.handOverTriangles <= 0 || frame.sentSinceHandOver == 0) return;
    api_.Flush();
    frame.sentSinceHandOver = 0;
}

}  // namespace engine::gl
