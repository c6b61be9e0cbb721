#include "engine/render_gl/gl_hull_faces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine::gl {
namespace {

// A face turned towards the eye by less than this may turn away once pushed out along its
// vertices' normals, so it stays for the rasteriser's culling to decide.
constexpr float kHullFacingMargin = 0.1f;
// Added to the round-part bound, for parts that are not quite round.
constexpr float kHullRimMargin = 0.05f;
// Normals further apart than this (about 30 degrees) at one place make a crease.
constexpr float kHullCreaseCosine = 0.87f;

}  // namespace

std::vector<HullFace> HullFacesOf(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices) {
    std::vector<HullFace> faces;
    faces.reserve(indices.size() / 3);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (std::max({a, b, c}) >= vertices.size()) continue;
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        const float length = glm::length(n);
        faces.push_back(
            {(vertices[a] + vertices[b] + vertices[c]) / 3.f, length > 0 ? n / length : Vector3(0), a, b, c});
    }
    return faces;
}

std::vector<HullVertex> HullVerticesOf(std::span<const Vector3> vertices, std::span<const Vector3> normals) {
    std::vector<HullVertex> out;
    out.reserve(vertices.size());
    const bool hasNormals = normals.size() == vertices.size();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        out.push_back({vertices[i], hasNormals ? normals[i] : Vector3(0, 1, 0)});
    return out;
}

bool HasCreases(std::span<const Vector3> vertices, std::span<const Vector3> normals) {
    if (normals.size() != vertices.size()) return false;
    std::unordered_map<std::uint64_t, std::size_t> firstAt;
    firstAt.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Split vertices are written with the same coordinates, so their bits are a key.
        std::uint32_t bits[3];
        std::memcpy(bits, &vertices[i], sizeof(bits));
        const std::uint64_t key = (std::uint64_t{bits[0]} * 0x9E3779B97F4A7C15ull) ^
                                  (std::uint64_t{bits[1]} * 0xC2B2AE3D27D4EB4Full) ^ bits[2];
        const auto [at, added] = firstAt.try_emplace(key, i);
        if (!added && vertices[at->second] == vertices[i] &&
            glm::dot(normals[at->second], normals[i]) < kHullCreaseCosine)
            return true;
    }
    return false;
}

float TightestRadius(std::span<const Vector3> vertices, std::span<const Vector3> normals,
                     std::span<const std::uint32_t> indices) {
    if (normals.size() != vertices.size()) return 0.f;
    float tightest = 0.f;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = indices[t + k], j = indices[t + (k + 1) % 3];
            if (i >= vertices.size() || j >= vertices.size()) continue;
            // Along an arc of radius r, points a chord c apart have unit normals c / r apart.
            const float turn = glm::length(normals[i] - normals[j]);
            if (!(turn > 1e-4f)) continue;
            const float radius = glm::length(vertices[i] - vertices[j]) / turn;
            if (tightest == 0.f || radius < tightest) tightest = radius;
        }
    }
    return tightest;
}

float HullRimCosine(float radiusPixels, float outlinePixels) {
    if (!(radiusPixels > 0) || !(outlinePixels > 0)) return 1.f;
    const float s = radiusPixels / (radiusPixels + outlinePixels);
    return std::min(1.f, std::sqrt(1.f - s * s) + kHullRimMargin);
}

namespace {

// The cosine between a normal in the world and the way from a point to the eye; 1 where either
// has no length.
float HullFacesCosine(const Vector3& normal, const Vector3& toEye) {
    const float scale = std::sqrt(glm::dot(normal, normal) * glm::dot(toEye, toEye));
    return scale > 0 ? glm::dot(normal, toEye) / scale : 1.f;
}

}  // namespace

void AppendRimFaces(std::span<const HullFace> faces, std::span<const HullVertex> vertices,
                    const Matrix4& localToWorld, const glm::mat3& normalMatrix, const Vector3& eye,
                    float rimCosine, std::vector<float>& facing, std::vector<std::uint32_t>& out) {
    const glm::mat3 linear(localToWorld);
    const Vector3 origin(localToWorld[3]);
    const bool everyBackFace = rimCosine >= 1.f;
    if (!everyBackFace) {
        facing.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i)
            facing[i] = HullFacesCosine(normalMatrix * vertices[i].normal,
                                        eye - (linear * vertices[i].position + origin));
    }
    // A mirroring transform turns the winding round while the normal matrix keeps normals out.
    const float winding = glm::determinant(linear) < 0 ? -1.f : 1.f;
    for (const HullFace& f : faces) {
        const Vector3 n = normalMatrix * f.normal;
        // Degenerate faces (no normal) cover no pixel.
        if (glm::dot(n, n) <= 0) continue;
        if (winding * HullFacesCosine(n, eye - (linear * f.centre + origin)) >= kHullFacingMargin) continue;
        if (!everyBackFace && std::max({facing[f.a], facing[f.b], facing[f.c]}) <= -rimCosine) continue;
        out.insert(out.end(), {f.a, f.b, f.c});
    }
}

void AppendAllFaces(std::span<const HullFace> faces, std::vector<std::uint32_t>& out) {
    for (const HullFace& f : faces) out.insert(out.end(), {f.a, f.b, f.c});
}

}  // namespace engine::gl
