#pragma once
// Meshes on the GPU. Meshes are immutable and shared by pointer, so a mesh is uploaded the
// first time it is drawn and kept while it keeps being drawn; an entry unused for a while
// is freed, and one whose pointer now holds a different mesh is uploaded again.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/mesh.h"
#include "engine/render_gl/gl_api.h"

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    // What the entry was made from, to notice a new mesh at an old address.
    int vertexCount = 0;
    std::string name;
    std::uint64_t lastUsed = 0;
};

class MeshCache {
public:
    explicit MeshCache(const Api& api) : api_(api) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const GpuMesh& Get(const Mesh& mesh, std::uint64_t frame);
    // Frees entries not drawn in the last `frames` frames.
    void Evict(std::uint64_t frame, std::uint64_t frames);
    std::size_t size() const { return entries_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Free(GpuMesh& gpu);

    const Api& api_;
    std::unordered_map<const Mesh*, GpuMesh> entries_;
};

}  // namespace engine::gl
