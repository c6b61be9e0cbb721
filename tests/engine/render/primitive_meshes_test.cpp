/*
 * Checks the geometry of the built-in meshes against the size and surface area of the ideal shape,
 * then name lookup and the validation done by Mesh::Finish. One parameterised test runs for each
 * row of the Shape table, so a new primitive needs a row with its extents and area. These tests
 * need no engine fixture.
 */
#include "engine/render/primitive_meshes.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Shape {
    PrimitiveType type;
    Vector3 size;
    float area;   // of the ideal surface; the tessellation comes within 3 %
    // False for the flat shapes: their triangles lie in a plane through the origin, so the outward
    // test would give 0 for them.
    bool closed;  // faces point away from the centre
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, GeometryIsWellFormedAndFacesOutwards) {
    const Shape& s = GetParam();
    const auto& mesh = PrimitiveMeshes::Get(s.type);
    ASSERT_TRUE(mesh);
    SCOPED_TRACE(mesh->name);
    EXPECT_EQ(PrimitiveMeshes::Get(s.type), mesh) << "made once and shared";
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());

    const Bounds b = mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.size()[axis], s.size[axis], 1e-5f) << "axis " << axis;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.center()[axis], 0, 1e-5f);

    // Assertions stop at the first bad element here and below, which avoids a failure per vertex
    // and keeps the index checks ahead of the array reads they protect.
    for (const Vector3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1, 1e-5f);

    float area = 0;
    for (int t = 0; t < mesh->triangleCount(); ++t) {
        const auto i = [&](int k) { return mesh->indices[static_cast<std::size_t>(3 * t + k)]; };
        ASSERT_LT(i(0), mesh->vertices.size());
        ASSERT_LT(i(1), mesh->vertices.size());
        ASSERT_LT(i(2), mesh->vertices.size());
        const Vector3 a = mesh->vertices[i(0)], p = mesh->vertices[i(1)], c = mesh->vertices[i(2)];
        // The length of this cross product is twice the triangle's area, and its direction follows
        // the winding. It therefore serves the degenerate, area and facing checks.
        const Vector3 face = glm::cross(p - a, c - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t;
        area += glm::length(face) / 2;
        const Vector3 n = mesh->normals[i(0)] + mesh->normals[i(1)] + mesh->normals[i(2)];
        ASSERT_GT(glm::dot(face, n), 0) << "triangle " << t << " winds against its normals";
        if (s.closed) {
            // The triangle's midpoint serves as the outward direction. That works because the
            // shapes are convex and centred on the origin, as checked above.
            ASSERT_GT(glm::dot(face, (a + p + c) / 3.f), 0) << "triangle " << t << " faces inwards";
        }
    }
    EXPECT_NEAR(area, s.area, s.area * 0.03f);
}

// With radius 0.5 the sphere has area 4 * pi * 0.25 = pi. The capsule adds a tube of length 1,
// another pi. The cylinder has a side of 2 * pi and two caps of pi / 4 each, 2.5 * pi together.
INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveMeshTest,
                         ::testing::Values(Shape{PrimitiveType::Box, {1, 1, 1}, 6, true},
                                           Shape{PrimitiveType::Sphere, {1, 1, 1}, kPi, true},
                                           Shape{PrimitiveType::Capsule, {1, 2, 1}, 2 * kPi, true},
                                           Shape{PrimitiveType::Cylinder, {1, 2, 1}, 2.5f * kPi, true},
                                           Shape{PrimitiveType::Plane, {10, 0, 10}, 100, false},
                                           Shape{PrimitiveType::Quad, {1, 1, 0}, 1, false}));

TEST(PrimitiveMeshNames, RoundTripAndRefuseUnknownNames) {
    for (auto type : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                      PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad})
        EXPECT_EQ(PrimitiveMeshes::TypeFromName(PrimitiveMeshes::Name(type)), type);
    // "Cube" is accepted as a name for the box too.
    EXPECT_EQ(PrimitiveMeshes::TypeFromName("Cube"), PrimitiveType::Box);
    EXPECT_THROW(PrimitiveMeshes::TypeFromName("Torus"), std::invalid_argument);
}

TEST(MeshFinish, RefusesArraysThatDisagree) {
    Mesh m;
    m.name = "Bad";
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so 3 is out of range. Each later step repairs the
    // previous fault first, so one rule at a time is tested.
    m.indices = {0, 1, 3};
    EXPECT_THROW(m.Finish(), std::invalid_argument);
    // Two indices do not make a whole triangle.
    m.indices = {0, 1};
    EXPECT_THROW(m.Finish(), std::invalid_argument);
    m.indices = {0, 1, 2};
    // Leaves 2 normals for 3 vertices, with the indices valid again.
    m.normals.pop_back();
    EXPECT_THROW(m.Finish(), std::invalid_argument);
}

}  // namespace
