#include "engine/render_gl/gl_mesh_cache.h"

#include <vector>

namespace engine::gl {

MeshCache::~MeshCache() {
    for (auto& [id, gpu] : entries_) Free(gpu);
}

const GpuMesh& MeshCache::Get(const Mesh& mesh, std::uint64_t frame) {
    GpuMesh& gpu = entries_[mesh.id()];
    if (!gpu.vao) Upload(mesh, gpu);
    gpu.lastUsed = frame;
    return gpu;
}

void MeshCache::Evict(std::uint64_t frame, std::uint64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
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
    api_.GenVertexArrays(1, &gpu.vao);
    api_.BindVertexArray(gpu.vao);
    api_.GenBuffers(1, &gpu.vertexBuffer);
    api_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    api_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW);
    api_.GenBuffers(1, &gpu.indexBuffer);
    api_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    api_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                    GL_STATIC_DRAW);
    api_.EnableVertexAttribArray(0);
    api_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    api_.EnableVertexAttribArray(1);
    api_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                             reinterpret_cast<const void*>(3 * sizeof(float)));
    api_.BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.indexBuffer) api_.DeleteBuffers(1, &gpu.indexBuffer);
    if (gpu.vertexBuffer) api_.DeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.vao) api_.DeleteVertexArrays(1, &gpu.vao);
    gpu = GpuMesh{};
}

}  // namespace engine::gl
