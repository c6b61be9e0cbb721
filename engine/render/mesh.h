#pragma once
// Triangle geometry: positions, normals, texture coordinates and indices. Front faces wind
// so that cross(b − a, c − a) points along the outward normal. Meshes are immutable once
// built and shared by pointer; id() names the data for caches that outlive a frame (a new
// mesh at a freed mesh's address never shares its id).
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

    // Never 0 and never reused in this process; a copy and every Finish get a fresh one.
    std::uint64_t id() const { return id_.value; }

    // Checks the arrays agree (std::invalid_argument naming the problem), computes the
    // bounds and stamps a new id. Builders call it once when they are done, and again after
    // changing the arrays.
    void Finish();

private:
    struct Id {
        std::uint64_t value = Next();
        Id() = default;
        Id(const Id&) : value(Next()) {}
        Id& operator=(const Id&) {
            value = Next();
            return *this;
        }
        static std::uint64_t Next();
    };

    Bounds bounds_;
    Id id_;
};

}  // namespace engine
