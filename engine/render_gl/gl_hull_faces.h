#pragma once
// Which faces of an outline hull can show. A hull is its part's back faces pushed out a few
// pixels; only the ones near the silhouette reach past the part's own surface. The others lie
// behind it, and a software rasteriser would still set each of them up and depth-test a whole
// silhouette of pixels for nothing, so the few that can show are picked on the CPU each frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine::gl {

struct HullFace {
    Vector3 centre;
    Vector3 normal;  // outward by the winding, unit length (zero for a degenerate face)
    std::uint32_t a, b, c;
};

struct HullVertex {
    Vector3 position;
    Vector3 normal;  // the one the hull is pushed out along
};

// One entry per triangle; triangles with an index past the vertices are left out.
std::vector<HullFace> HullFacesOf(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);
// A mesh without normals is pushed out as if facing up, as it is lit.
std::vector<HullVertex> HullVerticesOf(std::span<const Vector3> vertices, std::span<const Vector3> normals);

// Whether the mesh has creases: vertices at one place with normals apart (a box's corners). A
// creased hull is pushed apart along its faces, so even faces turned right away from the eye
// show past the crease; such a mesh keeps every back face.
bool HasCreases(std::span<const Vector3> vertices, std::span<const Vector3> normals);

// The radius of the mesh's tightest curve, from how fast the normals turn along its edges
// (a sphere's or a capsule's radius); 0 where no edge turns (flat, or no normals).
float TightestRadius(std::span<const Vector3> vertices, std::span<const Vector3> normals,
                     std::span<const std::uint32_t> indices);

// How far a vertex's normal may turn away from the eye (the cosine between it and the way back
// to the eye, negated) and its hull still show past the part as outline. On a round part of
// `radiusPixels` with an outline `outlinePixels` wide, the hull shows where it rises above the
// part's rim: sin > r / (r + w). A small margin covers parts that are not quite round; 1 keeps
// every back face.
float HullRimCosine(float radiusPixels, float outlinePixels);

// Appends the indices of the faces whose outline can show: back faces (or barely facing the eye:
// the rasteriser's culling may still keep them once pushed out) with a vertex whose normal is
// turned away from `eye` by less than `rimCosine`. The vertices' normals are the surface's own,
// so a faceted mesh's faces are judged as the round part they stand for. Facing goes by the
// winding on screen, as the rasteriser culls, so a mirrored part's faces count as they are
// drawn. `facing` is scratch space, one entry per vertex, kept by the caller so a frame
// allocates nothing.
void AppendRimFaces(std::span<const HullFace> faces, std::span<const HullVertex> vertices,
                    const Matrix4& localToWorld, const glm::mat3& normalMatrix, const Vector3& eye,
                    float rimCosine, std::vector<float>& facing, std::vector<std::uint32_t>& out);

// Appends every face: for views without a viewpoint (orthographic), where facing is one direction.
void AppendAllFaces(std::span<const HullFace> faces, std::vector<std::uint32_t>& out);

}  // namespace engine::gl
