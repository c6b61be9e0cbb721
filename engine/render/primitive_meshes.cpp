/*
 * Computes the vertices, normals, UVs and triangles of six simple shapes and keeps one shared,
 * read-only mesh of each. A maker function fills a Builder with vertices, joins them by index and
 * ends with Done. Corners may be listed in either order because Triangle settles the winding from
 * the normals, so vertices must be added before the triangles that use them. The first call of
 * PrimitiveMeshes::Get builds all six; later calls return the same pointers, so callers can tell
 * shapes apart by pointer.
 */
#include "engine/render/primitive_meshes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole; even, so capsules split at the equator

struct Builder {
    Mesh mesh;

    // The normal must not be zero, since normalising divides by its length.
    std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(glm::normalize(n));
        mesh.uv.push_back(t);
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    // Winds the triangle to face along its vertices' normals, whatever order it was given in.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh.vertices;
        const auto& n = mesh.normals;
        // In the quad, the first triangle's cross product is (0, 0, 1) while its three normals sum
        // to (0, 0, -3); the dot product is -3, so b and c trade places.
        const Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Joins two rings of kSegments + 1 vertices; a ring that is a single point (a pole)
    // gets one triangle per segment instead of two.
    void Band(std::uint32_t upper, std::uint32_t lower, bool upperIsPole, bool lowerIsPole) {
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            // This triangle has two corners on the upper ring; at a pole they coincide and it
            // would have no area. The next one has two on the lower ring, hence the mirrored test.
            if (!upperIsPole) Triangle(upper + s, lower + s, upper + s + 1);
            if (!lowerIsPole) Triangle(upper + s + 1, lower + s, lower + s + 1);
        }
    }
    // Moves the mesh out, so a Builder serves for one shape. Finish runs once the arrays are
    // complete and before the mesh becomes const.
    std::shared_ptr<const Mesh> Done(std::string name) {
        mesh.name = std::move(name);
        mesh.Finish();
        return std::make_shared<const Mesh>(std::move(mesh));
    }
};

// theta is measured from the +Y pole and phi around the Y axis: theta 0 gives (0, 1, 0), a quarter
// turn of theta with phi 0 gives (1, 0, 0).
Vector3 OnUnitSphere(float theta, float phi) {
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// Rings from the top pole down; each ring's points sit on a sphere of `radius` shifted up
// or down by its offset, so one shape serves spheres and capsules.
std::shared_ptr<const Mesh> RoundShape(std::string name, float radius, float halfStraight) {
    Builder b;
    std::vector<std::pair<float, float>> rings;  // polar angle, vertical offset
    for (int r = 0; r <= kRings / 2; ++r) rings.emplace_back(kPi * r / kRings, halfStraight);
    // A capsule repeats the equator ring at the lower offset, and the band between the two is its
    // straight wall. With halfStraight 0 both would coincide, so a sphere skips the second: 17
    // rings against the capsule's 18.
    for (int r = kRings / 2; r <= kRings; ++r)
        if (halfStraight > 0 || r > kRings / 2) rings.emplace_back(kPi * r / kRings, -halfStraight);
    const float totalHeight = 2 * (radius + halfStraight);
    std::vector<std::uint32_t> starts;
    for (auto [theta, offset] : rings) {
        starts.push_back(static_cast<std::uint32_t>(b.mesh.vertices.size()));
        // Goes one past the last segment: the seam's vertices are doubled so that u can be 1 there
        // while it is 0 at the start.
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2 * kPi * s / kSegments;
            const Vector3 n = OnUnitSphere(theta, phi);
            const Vector3 p = n * radius + Vector3(0, offset, 0);
            b.Vertex(p, n, {static_cast<float>(s) / kSegments, (p.y + totalHeight / 2) / totalHeight});
        }
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        b.Band(starts[r], starts[r + 1], r == 0, r + 2 == rings.size());
    return b.Done(std::move(name));
}

std::shared_ptr<const Mesh> MakeBox() {
    Builder b;
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}},
    }};
    // Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
    // could not hold three different normals.
    for (const auto& [n, u, v] : faces) {
        const Vector3 c = n * 0.5f;
        const auto i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const auto i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const auto i2 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        const auto i3 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        b.Triangle(i0, i1, i2);
        b.Triangle(i1, i3, i2);
    }
    return b.Done("Box");
}

std::shared_ptr<const Mesh> MakeCylinder() {
    Builder b;
    const float r = 0.5f, h = 1.f;
    std::uint32_t side[2];
    for (int ring = 0; ring < 2; ++ring) {
        side[ring] = static_cast<std::uint32_t>(b.mesh.vertices.size());
        const float y = ring == 0 ? h : -h;
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2 * kPi * s / kSegments;
            const Vector3 n{std::cos(phi), 0, std::sin(phi)};
            b.Vertex(n * r + Vector3(0, y, 0), n, {static_cast<float>(s) / kSegments, ring == 0 ? 1.f : 0.f});
        }
    }
    b.Band(side[0], side[1], false, false);
    // The caps repeat the rim with normals that point straight up or down; reusing the side's
    // vertices would shade the edge as if it were rounded.
    for (float y : {h, -h}) {
        const Vector3 n{0, y > 0 ? 1.f : -1.f, 0};
        const auto centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(b.mesh.vertices.size());
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2 * kPi * s / kSegments;
            b.Vertex({std::cos(phi) * r, y, std::sin(phi) * r}, n,
                     {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
        }
        for (std::uint32_t s = 0; s < kSegments; ++s) b.Triangle(centre, first + s, first + s + 1);
    }
    return b.Done("Cylinder");
}

std::shared_ptr<const Mesh> MakePlane() {
    Builder b;
    constexpr int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Vertex({x - cells / 2.f, 0, z - cells / 2.f}, {0, 1, 0},
                     {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    for (std::uint32_t z = 0; z < cells; ++z)
        for (std::uint32_t x = 0; x < cells; ++x) {
            // Rows hold 11 vertices: the cell at x = 2, z = 1 has i = 13 and corners 13, 14, 24
            // and 25.
            const std::uint32_t i = z * (cells + 1) + x;
            b.Triangle(i, i + 1, i + cells + 1);
            b.Triangle(i + 1, i + cells + 2, i + cells + 1);
        }
    return b.Done("Plane");
}

std::shared_ptr<const Mesh> MakeQuad() {
    Builder b;
    const Vector3 n{0, 0, -1};
    const auto i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const auto i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    const auto i2 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    const auto i3 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    b.Triangle(i0, i1, i2);
    b.Triangle(i1, i3, i2);
    return b.Done("Quad");
}

}  // namespace

const std::shared_ptr<const Mesh>& PrimitiveMeshes::Get(PrimitiveType type) {
    // The order must match PrimitiveType, whose value is the index. As a function-local static,
    // the table is built once even if the first calls come from several threads.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        MakeBox(),
        RoundShape("Sphere", 0.5f, 0.f),
        RoundShape("Capsule", 0.5f, 0.5f),
        MakeCylinder(),
        MakePlane(),
        MakeQuad(),
    };
    const auto index = static_cast<std::size_t>(type);
    if (index >= meshes.size())
        throw std::invalid_argument("unknown primitive type " + std::to_string(index));
    return meshes[index];
}

// Matching is exact and case-sensitive. Cube is an alias on the way in only; Name answers Box.
PrimitiveType PrimitiveMeshes::TypeFromName(std::string_view name) {
    if (name == "Box" || name == "Cube") return PrimitiveType::Box;
    if (name == "Sphere") return PrimitiveType::Sphere;
    if (name == "Capsule") return PrimitiveType::Capsule;
    if (name == "Cylinder") return PrimitiveType::Cylinder;
    if (name == "Plane") return PrimitiveType::Plane;
    if (name == "Quad") return PrimitiveType::Quad;
    throw std::invalid_argument("unknown primitive mesh '" + std::string(name) +
                                "' (expected Box, Sphere, Capsule, Cylinder, Plane or Quad)");
}

// The view points into the cached mesh, which the table in Get keeps alive.
std::string_view PrimitiveMeshes::Name(PrimitiveType type) {
    return Get(type)->name;
}

}  // namespace engine
