#pragma once
// What surely hides a hull face: a capsule inside a closed convex part. Where the line of
// sight to a point passes through that capsule, the part's front faces lie nearer than the
// point at its pixel. The points so hidden make a convex set (for any convex core), so a hull
// face whose pushed-out corners are all hidden is covered by its own surface at every pixel and
// need not be sent: the rim slivers that stay after the rim bound (gl_hull_faces.h) are mostly
// such faces on stretched parts, whose bound has to allow for their tightest tip.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render_gl/gl_hull_faces.h"

namespace engine::gl {

struct InnerCapsule {
    Vector3 a, b;      // the axis' ends, in the mesh's own space
    float radius = 0;  // 0: none
};

// Every edge shared by a face either way round (split vertices welded by position, so seams
// and degenerate pole faces count as closed), and every vertex behind or on every face's plane.
bool IsClosedConvex(std::span<const Vector3> vertices, std::span<const HullFace> faces);

// A capsule along the longest side of a closed convex mesh, as thick as fits inside it (less
// a margin for the GPU's rounding); radius 0 for any other mesh.
InnerCapsule InnerCapsuleOf(std::span<const Vector3> vertices, std::span<const HullFace> faces);

// Whether the line of sight from `eye` to `point` passes through the capsule, all in the mesh's
// own space (an affine transform keeps that, so the mesh's space serves for the world's).
bool CapsuleHides(const InnerCapsule& core, const Vector3& eye, const Vector3& point);

// For AppendRimFaces: the part's core and the outline's push (world units per unit of distance
// from the eye, as the outline shader pushes). `hidden` is scratch, one entry per vertex.
struct HullCover {
    InnerCapsule core;
    float outline = 0;
    std::vector<std::uint32_t>* hidden = nullptr;
};

}  // namespace engine::gl
