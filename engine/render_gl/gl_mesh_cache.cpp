/*
 * Hands out each mesh's GPU buffers together with the CPU-side data for picking its outline faces,
 * building both on the first request for a mesh and level. A request is looked up by id and level;
 * a missing entry is filled either from the mesh itself or from a clustered copy, and a copy that
 * saves too little is marked so that later requests go to level 0. Each request stamps the entry
 * with the frame number, and eviction goes by that stamp. A mesh edited under the same id keeps
 * its old buffers while its entry lives.
 */
#include "engine/render_gl/gl_mesh_cache.h"

#include <algorithm>
#include <vector>

#include "engine/render_gl/gl_mesh_lod.h"

namespace engine::gl {

MeshCache::~MeshCache() {
    for (auto& [id, gpu] : entries_) Free(gpu);
}

namespace {

// Grid cells along a mesh's longest side, per level of detail.
constexpr int kLodCells[MeshCache::kLevels] = {0, 6, 4};
// Meshes this small are drawn as they are at any size.
constexpr std::size_t kLodMinTriangles = 96;

}  // namespace

const GpuMesh& MeshCache::Get(const Mesh& mesh, std::uint64_t frame, int level) {
    level = std::clamp(level, 0, kLevels - 1);
    if (level > 0 && mesh.indices.size() / 3 < kLodMinTriangles) level = 0;
    // Each id owns kLevels neighbouring keys, so id 5 at level 2 is key 17 and id 6 starts at 18;
    // the clamp above keeps a level out of the next id's keys.
    GpuMesh& gpu = entries_[mesh.id() * kLevels + static_cast<std::uint64_t>(level)];
    gpu.lastUsed = frame;
    // The stamp above comes first so that this marker stays alive while it is asked for; if
    // evicted, the clustering would run again. Level 0 is never marked, so the call goes one deep.
    if (gpu.sameAsFull) return Get(mesh, frame, 0);
    if (gpu.vao) return gpu;
    if (level == 0) {
        Upload(mesh, gpu);
        return gpu;
    }
    const CoarseMesh coarse = ClusterMesh(mesh, kLodCells[level]);
    // Less than a third fewer triangles is not worth a coarser look.
    if (coarse.indices.empty() || coarse.indices.size() * 3 > mesh.indices.size() * 2) {
        // A mesh of 96 triangles (288 indices) keeps its copy at 192 indices or fewer.
        gpu.sameAsFull = true;
        return Get(mesh, frame, 0);
    }
    std::vector<float> data;
    data.reserve(coarse.vertices.size() * 6);
    for (std::size_t i = 0; i < coarse.vertices.size(); ++i) {
        const Vector3& p = coarse.vertices[i];
        const Vector3& n = coarse.normals[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    Upload(data.data(), coarse.vertices.size(), coarse.indices.data(), coarse.indices.size(), gpu);
    // Taken from the copy, since these indices are drawn against the copy's vertex buffer.
    gpu.faces = HullFacesOf(coarse.vertices, coarse.indices);
    gpu.hullVertices = HullVerticesOf(coarse.vertices, coarse.normals);
    // Merging can smooth a crease away (a cylinder's cap rim) while the copy still stands for
    // the creased part, whose outline shows past the crease.
    gpu.creased = HasCreases(mesh.vertices, mesh.normals) || HasCreases(coarse.vertices, coarse.normals);
    gpu.tightestRadius = TightestRadius(coarse.vertices, coarse.normals, coarse.indices);
    return gpu;
}

void MeshCache::Evict(std::uint64_t frame, std::uint64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With `frames` 600, an entry last used in frame 100 stays through frame 700 and goes at
        // 701. Adding, rather than subtracting unsigned numbers, avoids a wrap when the stamp is
        // ahead of `frame`.
        if (frame > it->second.lastUsed + frames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    // Interleaved position and normal; a mesh without normals is lit as if facing up.
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 6);
    const bool normals = mesh.normals.size() == mesh.vertices.size();
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
        const Vector3 n = normals ? mesh.normals[i] : Vector3(0, 1, 0);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    Upload(data.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(), gpu);
    gpu.faces = HullFacesOf(mesh.vertices, mesh.indices);
    gpu.hullVertices = HullVerticesOf(mesh.vertices, mesh.normals);
    gpu.creased = HasCreases(mesh.vertices, mesh.normals);
    gpu.tightestRadius = TightestRadius(mesh.vertices, mesh.normals, mesh.indices);
}

void MeshCache::Upload(const float* interleaved, std::size_t vertexCount, const std::uint32_t* indices,
                       std::size_t indexCount, GpuMesh& gpu) {
    api_.GenVertexArrays(1, &gpu.vao);
    api_.BindVertexArray(gpu.vao);
    api_.GenBuffers(1, &gpu.vertexBuffer);
    api_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    api_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * 6 * sizeof(float)), interleaved,
                    GL_STATIC_DRAW);
    api_.GenBuffers(1, &gpu.indexBuffer);
    // The vertex array records this binding, so it has to be bound already and be unbound before
    // another index buffer is.
    api_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    api_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)),
                    indices, GL_STATIC_DRAW);
    api_.EnableVertexAttribArray(0);
    api_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    api_.EnableVertexAttribArray(1);
    api_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                             reinterpret_cast<const void*>(3 * sizeof(float)));
    api_.BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indexCount);
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.indexBuffer) api_.DeleteBuffers(1, &gpu.indexBuffer);
    if (gpu.vertexBuffer) api_.DeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.vao) api_.DeleteVertexArrays(1, &gpu.vao);
    // Zeroed names make a second call harmless.
    gpu = GpuMesh{};
}

}  // namespace engine::gl
