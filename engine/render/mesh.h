#pragma once
// Triangle geometry: positions, normals, texture coordinates and indices. Front faces wind
// so that cross(b − a, c − a) points along the outward normal. Meshes are immutable once
// built and shared by pointer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;  // three per triangle

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    Bounds bounds() const { return bounds_; }

    // Checks the arrays agree (std::invalid_argument naming the problem) and computes the
    // bounds. Builders call it once when they are done.
    void Finish();

private:
    Bounds bounds_;
};

}  // namespace engine
