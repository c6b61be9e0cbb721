/*
 * Turns recorded gizmo commands into a flat list of coloured vertices in which each consecutive
 * pair is one segment. AppendGizmoLines picks a helper by command kind, and the circle and cube
 * helpers emit through AppendGizmoSegment, which keeps the pairing intact. New vertices go after
 * whatever the vector already holds.
 */
#include "engine/render/gizmo_lines.h"

#include <cmath>

namespace engine {
namespace {

constexpr int kGizmoCircleSegments = 32;

void AppendGizmoSegment(std::vector<GizmoLineVertex>& out, const Vector3& a, const Vector3& b,
                        const Color& c) {
    out.push_back({a, c});
    out.push_back({b, c});
}

void AppendGizmoCircle(std::vector<GizmoLineVertex>& out, const Vector3& centre, const Vector3& u,
                       const Vector3& v, float r, const Color& c) {
    for (int i = 0; i < kGizmoCircleSegments; ++i) {
        // Angles come from the index, not a running sum, so rounding doesn't build up and
        // neighbouring segments meet. Segment 0 spans 0 to about 0.196 radians; segment 31 ends at
        // 6.2831853, back at the start.
        const float a0 = 6.2831853f * static_cast<float>(i) / kGizmoCircleSegments;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kGizmoCircleSegments;
        AppendGizmoSegment(out, centre + (u * std::cos(a0) + v * std::sin(a0)) * r,
                           centre + (u * std::cos(a1) + v * std::sin(a1)) * r, c);
    }
}

void AppendGizmoWireCube(std::vector<GizmoLineVertex>& out, const Vector3& centre, const Vector3& size,
                         const Color& c) {
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i pick the positive side on x, y and z: corner 5 is (+h.x, -h.y, +h.z).
    auto corner = [&](int i) {
        return centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Joining a corner only to those with one more bit set yields each edge once: corner 0 starts
    // three, corner 7 none.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) AppendGizmoSegment(out, corner(i), corner(i | bit), c);
}

}  // namespace

void AppendGizmoLines(std::span<const GizmoCommand> commands, std::vector<GizmoLineVertex>& out) {
    for (const GizmoCommand& c : commands) {
        switch (c.kind) {
            case GizmoCommand::Kind::Line:
                AppendGizmoSegment(out, c.a, c.b, c.color);
                break;
            case GizmoCommand::Kind::WireSphere:
                AppendGizmoCircle(out, c.a, kRight, kUp, c.radius, c.color);
                AppendGizmoCircle(out, c.a, kRight, kForward, c.radius, c.color);
                AppendGizmoCircle(out, c.a, kUp, kForward, c.radius, c.color);
                break;
            case GizmoCommand::Kind::WireCube:
                AppendGizmoWireCube(out, c.a, c.b, c.color);
                break;
            case GizmoCommand::Kind::Sphere:
            case GizmoCommand::Kind::Cube:
                break;
        }
    }
}

}  // namespace engine
