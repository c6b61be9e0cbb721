/*
 * Checks that ClusterMesh thins a mesh while keeping its extent, its winding and its opposite
 * sides apart, and that OutsideView rejects only boxes with no part in view. The clustering tests
 * read the coarse vertices, normals and indices directly. The view test needs no mesh, just a box
 * and a matrix.
 */
#include "engine/render_gl/gl_mesh_lod.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/primitive_meshes.h"
#include "engine/render_gl/gl_visibility.h"

namespace {

using engine::Mesh;
using engine::PrimitiveMeshes;
using engine::PrimitiveType;
using engine::Vector3;
using engine::gl::ClusterMesh;

// Twice the signed area of a triangle's outward side, by its vertices' mean normal.
float Facing(const engine::gl::CoarseMesh& m, std::size_t t) {
    // Here t is the position of the triangle's first index, not the triangle's number, so callers
    // step by 3.
    const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                  c = m.vertices[m.indices[t + 2]];
    // The sum is not divided or normalised, since only the sign of the result is used: negative
    // means the winding disagrees with the normals.
    const Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    return glm::dot(glm::cross(b - a, c - a), n);
}

TEST(MeshLod, RoundPrimitivesThinOutKeepingTheirSizeWindingAndUnitNormals) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        const Mesh& full = *PrimitiveMeshes::Get(type);
        std::size_t previous = full.indices.size();
        for (int cells : {6, 4}) {
            SCOPED_TRACE(testing::Message() << full.name << " at " << cells << " cells");
            const auto coarse = ClusterMesh(full, cells);
            ASSERT_FALSE(coarse.indices.empty());
            // Each step must lose over a third of the indices left by the one before: from 900,
            // fewer than 600 may remain.
            EXPECT_LT(coarse.indices.size(), previous * 2 / 3);
            previous = coarse.indices.size();
            // Still closed round the same volume: the bounds shrink by less than a cell.
            Vector3 lo(1e9f), hi(-1e9f);
            for (const Vector3& v : coarse.vertices) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            const Vector3 size = full.bounds().size();
            // An axis of size 2 must still span more than 1.4.
            for (int axis = 0; axis < 3; ++axis) EXPECT_GT(hi[axis] - lo[axis], size[axis] * 0.7f) << axis;
            for (const Vector3& n : coarse.normals) EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
            int inward = 0;
            for (std::size_t t = 0; t < coarse.indices.size(); t += 3) inward += Facing(coarse, t) < 0;
            EXPECT_EQ(inward, 0) << "a triangle turned inside out would be culled as a back face";
        }
    }
}

TEST(MeshLod, BothSidesOfAThinPlateStayApart) {
    // Two quads back to back, a hair apart: merged, their normals would cancel out.
    Mesh plate;
    plate.vertices = {{0, 0, 0},      {1, 0, 0},      {1, 1, 0},      {0, 1, 0},
                      {0, 0, 0.001f}, {1, 0, 0.001f}, {1, 1, 0.001f}, {0, 1, 0.001f}};
    plate.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1},
                     {0, 0, 1},  {0, 0, 1},  {0, 0, 1},  {0, 0, 1}};
    // Each side is wound to match its normals: 0, 2, 1 faces -z and 4, 5, 6 faces +z.
    plate.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7};
    plate.Finish();
    // With a single cell all eight vertices fall together, so only their normals can keep the two
    // sides apart.
    const auto coarse = ClusterMesh(plate, 1);
    ASSERT_EQ(coarse.vertices.size(), 2u) << "one cluster per side";
    EXPECT_NEAR(coarse.normals[0].z, -1.f, 1e-5f);
    EXPECT_NEAR(coarse.normals[1].z, 1.f, 1e-5f);
    // All three corners of a triangle land in its side's one cluster, which leaves no area to
    // draw.
    EXPECT_TRUE(coarse.indices.empty()) << "every triangle collapsed";
}

TEST(MeshLod, OnlyBoxesWhollyOutsideTheViewAreLeftOut) {
    const engine::Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Left-handed, so +z is ahead. At z = 5 the view is about 2.89 high each way from the centre
    // (5 * tan 30°) and, times 0.5625, about 1.62 wide. The box at x = 1.8 spans 1.3 to 2.3 and so
    // crosses the right edge.
    const engine::Matrix4 projection = glm::perspectiveLH_NO(glm::radians(60.f), 0.5625f, 0.3f, 100.f);
    struct Case {
        Vector3 at;
        bool outside;
    } cases[] = {
        {{0, 0, 5}, false},     // straight ahead
        {{0, 0, -5}, true},     // behind the camera
        {{30, 0, 5}, true},     // far to the right
        {{1.8f, 0, 5}, false},  // straddling the right edge
        {{0, 0, 0}, false},     // round the camera
        {{0, 0, 200}, true},    // beyond the far plane
    };
    // The box stays in its own space and the matrix carries it to clip space. For the box round
    // the camera some corners lie behind the eye, where w is negative, and it must still count as
    // in view.
    for (const Case& c : cases)
        EXPECT_EQ(engine::gl::OutsideView(unit, projection * glm::translate(engine::Matrix4(1.f), c.at)),
                  c.outside)
            << c.at.x << ", " << c.at.y << ", " << c.at.z;
}

}  // namespace
