#include "engine/render_gl/gl_mesh_lod.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine::gl {

CoarseMesh ClusterMesh(const Mesh& mesh, int cellsAcross) {
    const float cells = static_cast<float>(std::max(1, cellsAcross));
    const Bounds b = mesh.bounds();
    const Vector3 size = b.size();
    // Cells are cubes sized on the middle side, so a limb keeps its roundness across while it
    // thins out along its length too.
    float sides[3] = {size.x, size.y, size.z};
    std::sort(sides, sides + 3);
    const float side = sides[1] > 0 ? sides[1] : sides[2];
    const float cell = side > 0 ? side / cells : 1.f;
    // The last cell along each axis takes the far edge too (a side of 4 cells is 4, not 5).
    auto lastCell = [&](float length) {
        return std::clamp(static_cast<int>(std::ceil(length / cell - 1e-3f)) - 1, 0, (1 << 20) - 1);
    };
    const int last[3] = {lastCell(size.x), lastCell(size.y), lastCell(size.z)};
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();

    CoarseMesh out;
    std::unordered_map<std::uint64_t, std::uint32_t> clusterOfKey;
    std::vector<std::uint32_t> clusterOfVertex(mesh.vertices.size());
    std::vector<float> weight;
    std::vector<Vector3> firstNormal;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
        const Vector3 n = hasNormals ? mesh.normals[i] : Vector3(0, 1, 0);
        auto index = [&](int axis) {
            return static_cast<std::uint64_t>(
                std::clamp(static_cast<int>((p[axis] - b.min[axis]) / cell), 0, last[axis]));
        };
        const std::uint64_t cellKey = ((index(0) << 40) | (index(1) << 20) | index(2)) << 1;
        // A cell's vertices facing away from its first one (the other side of a thin part)
        // form a cluster of their own; the rest merge, so smooth surfaces thin out evenly.
        auto [first, added] =
            clusterOfKey.try_emplace(cellKey, static_cast<std::uint32_t>(out.vertices.size()));
        std::uint32_t c = first->second;
        if (!added && glm::dot(n, firstNormal[c]) < 0) {
            auto [other, otherAdded] =
                clusterOfKey.try_emplace(cellKey + 1, static_cast<std::uint32_t>(out.vertices.size()));
            added = otherAdded;
            c = other->second;
        }
        if (added) {
            out.vertices.push_back(Vector3(0));
            out.normals.push_back(Vector3(0));
            firstNormal.push_back(n);
            weight.push_back(0);
        }
        clusterOfVertex[i] = c;
        out.vertices[c] += p;
        out.normals[c] += n;
        weight[c] += 1;
    }
    for (std::size_t c = 0; c < out.vertices.size(); ++c) {
        out.vertices[c] /= weight[c];
        const float length = glm::length(out.normals[c]);
        // Normals of one cluster face one side, but a mesh may carry zero normals.
        out.normals[c] = length > 1e-6f ? out.normals[c] / length : Vector3(0, 1, 0);
    }
    out.indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        if (std::max({mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]}) >= mesh.vertices.size())
            continue;
        const std::uint32_t a = clusterOfVertex[mesh.indices[t]], bb = clusterOfVertex[mesh.indices[t + 1]],
                            c = clusterOfVertex[mesh.indices[t + 2]];
        if (a == bb || bb == c || a == c) continue;
        out.indices.insert(out.indices.end(), {a, bb, c});
    }
    return out;
}

}  // namespace engine::gl
