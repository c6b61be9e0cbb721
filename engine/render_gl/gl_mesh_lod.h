#pragma once
// Coarser copies of a mesh for when it is small on screen: vertices are merged per cell of a
// grid over the mesh's bounds (vertex clustering) and triangles that collapse are dropped.
// Vertices of a cell that face away from each other (both sides of a thin part) stay apart.
// On a software rasteriser a frame costs about as much per triangle as per pixel, and a
// crowd far down the stage is thousands of triangles smaller than a pixel each.
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::gl {

struct CoarseMesh {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // unit length, one per vertex
    std::vector<std::uint32_t> indices;
};

// The mesh merged on a grid of cubes, `cellsAcross` of them (at least 1) along the middle one
// of its three sides.
// Winding is kept. A mesh without normals gets (0, 1, 0) for each vertex, as it is drawn.
CoarseMesh ClusterMesh(const Mesh& mesh, int cellsAcross);

}  // namespace engine::gl
