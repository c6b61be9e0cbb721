#pragma once
// Meshes on the GPU, keyed by Mesh::id(): a mesh is uploaded the first time it is drawn and
// kept while it keeps being drawn. An entry unused for a while is freed, which is also how
// the buffers of destroyed (or rebuilt) meshes go: their id is never asked for again.
// Coarser levels of detail (gl_mesh_lod.h) are made and kept the same way, when first asked for.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render_gl/gl_api.h"
#include "engine/render_gl/gl_hull_faces.h"

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    std::vector<HullFace> faces;  // of what the buffers hold, for picking outline faces
    std::vector<HullVertex> hullVertices;
    bool creased = false;      // HasCreases: every back face of its hull may show
    float tightestRadius = 0;  // TightestRadius, in the mesh's own units
    std::uint64_t lastUsed = 0;
    bool sameAsFull = false;  // a level of detail that is the full mesh: no buffers of its own
};

class MeshCache {
public:
    explicit MeshCache(const Api& api) : api_(api) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Level 0 is the mesh as it is; 1 and 2 are coarser (kLodCells), or the mesh itself where
    // merging would not save enough triangles to be worth a look that differs.
    static constexpr int kLevels = 3;
    const GpuMesh& Get(const Mesh& mesh, std::uint64_t frame, int level = 0);
    // Frees entries not drawn in the last `frames` frames.
    void Evict(std::uint64_t frame, std::uint64_t frames);
    std::size_t size() const { return entries_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Upload(const float* interleaved, std::size_t vertexCount, const std::uint32_t* indices,
                std::size_t indexCount, GpuMesh& gpu);
    void Free(GpuMesh& gpu);

    const Api& api_;
    std::unordered_map<std::uint64_t, GpuMesh> entries_;
};

}  // namespace engine::gl
