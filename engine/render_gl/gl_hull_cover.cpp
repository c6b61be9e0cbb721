#include "engine/render_gl/gl_hull_cover.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace engine::gl {
namespace {

// How far a vertex may stand in front of a face's plane, as a share of the mesh's size, and
// still count as convex (the rounding of generated rings of vertices).
constexpr float kCoverFlatness = 1e-4f;
// The core is shrunk by this share, so the GPU's rounding of the same positions cannot put a
// covered pixel outside the part.
constexpr float kCoverShrink = 0.97f;
// Checking convexity costs faces times vertices once per mesh; beyond this a mesh gets no core.
constexpr std::size_t kCoverMaxWork = 20'000'000;

// One id per place: positions within `tolerance` of each other (on every axis) are one, as a
// ring's last vertex repeats its first through a sine of 2 pi that is not quite zero.
std::vector<std::uint32_t> CoverWeldedIds(std::span<const Vector3> vertices, float tolerance,
                                          std::vector<Vector3>& unique) {
    std::vector<std::uint32_t> order(vertices.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return vertices[a].x < vertices[b].x; });
    std::vector<std::uint32_t> ids(vertices.size());
    unique.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Vector3& p = vertices[order[i]];
        std::uint32_t id = ~0u;
        for (std::size_t j = i; j-- > 0 && p.x - vertices[order[j]].x <= tolerance;) {
            const Vector3 d = glm::abs(p - vertices[order[j]]);
            if (std::max({d.x, d.y, d.z}) <= tolerance) {
                id = ids[order[j]];
                break;
            }
        }
        if (id == ~0u) {
            id = static_cast<std::uint32_t>(unique.size());
            unique.push_back(p);
        }
        ids[order[i]] = id;
    }
    return ids;
}

}  // namespace

bool IsClosedConvex(std::span<const Vector3> vertices, std::span<const HullFace> faces) {
    if (faces.empty() || vertices.empty()) return false;
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& p : vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const float tolerance = kCoverFlatness * glm::length(hi - lo);
    std::vector<Vector3> unique;
    const std::vector<std::uint32_t> ids = CoverWeldedIds(vertices, tolerance * 0.1f, unique);
    // Each edge's faces one way round minus the other: zero everywhere on a closed surface.
    std::unordered_map<std::uint64_t, int> balance;
    balance.reserve(faces.size() * 3);
    for (const HullFace& f : faces) {
        const std::uint32_t corner[3] = {ids[f.a], ids[f.b], ids[f.c]};
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t u = corner[e], v = corner[(e + 1) % 3];
            if (u == v) continue;
            balance[std::uint64_t{std::min(u, v)} << 32 | std::max(u, v)] += u < v ? 1 : -1;
        }
    }
    if (std::any_of(balance.begin(), balance.end(), [](const auto& edge) { return edge.second != 0; }))
        return false;
    if (faces.size() * unique.size() > kCoverMaxWork) return false;
    bool anyFace = false;
    for (const HullFace& f : faces) {
        if (glm::dot(f.normal, f.normal) <= 0) continue;
        anyFace = true;
        const float plane = glm::dot(f.normal, f.centre);
        for (const Vector3& p : unique)
            if (glm::dot(f.normal, p) - plane > tolerance) return false;
    }
    return anyFace;
}

InnerCapsule InnerCapsuleOf(std::span<const Vector3> vertices, std::span<const HullFace> faces) {
    if (!IsClosedConvex(vertices, faces)) return {};
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& p : vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vector3 size = hi - lo;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const float thinnest = std::min({size.x, size.y, size.z});
    InnerCapsule core{(lo + hi) * 0.5f, (lo + hi) * 0.5f, 0.f};
    core.a[axis] = std::min(core.a[axis], lo[axis] + thinnest * 0.5f);
    core.b[axis] = std::max(core.b[axis], hi[axis] - thinnest * 0.5f);
    // A convex part holds the capsule if it holds both end balls.
    float radius = INFINITY;
    for (const HullFace& f : faces)
        if (glm::dot(f.normal, f.normal) > 0)
            radius = std::min(
                {radius, glm::dot(f.normal, f.centre - core.a), glm::dot(f.normal, f.centre - core.b)});
    core.radius = radius > 0 && std::isfinite(radius) ? radius * kCoverShrink : 0.f;
    return core;
}

bool CapsuleHides(const InnerCapsule& core, const Vector3& eye, const Vector3& point) {
    if (!(core.radius > 0)) return false;
    // The closest points of the sight segment and the axis (clamped to both segments).
    const Vector3 d1 = point - eye, d2 = core.b - core.a, r = eye - core.a;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    if (a <= 0) return false;
    float s = 0, t = 0;
    const float c = glm::dot(d1, r);
    if (e <= 0) {
        s = std::clamp(-c / a, 0.f, 1.f);
    } else {
        const float b = glm::dot(d1, d2), denominator = a * e - b * b;
        s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, 0.f, 1.f) : 0.f;
        t = (b * s + f) / e;
        if (t < 0) {
            t = 0;
            s = std::clamp(-c / a, 0.f, 1.f);
        } else if (t > 1) {
            t = 1;
            s = std::clamp((b - c) / a, 0.f, 1.f);
        }
    }
    const Vector3 between = (eye + d1 * s) - (core.a + d2 * t);
    return glm::dot(between, between) < core.radius * core.radius;
}

}  // namespace engine::gl
