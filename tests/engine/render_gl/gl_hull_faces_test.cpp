#include "engine/render_gl/gl_hull_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <tuple>

#include "engine/render/primitive_meshes.h"

namespace {

using engine::Matrix4;
using engine::Mesh;
using engine::PrimitiveMeshes;
using engine::PrimitiveType;
using engine::Vector3;
using namespace engine::gl;

TEST(HullFaces, TheRimBoundWidensAsPartsShrinkAndKeepsEverythingWithoutASize) {
    EXPECT_LT(HullRimCosine(200.f, 2.5f), 0.5f);
    EXPECT_LT(HullRimCosine(200.f, 2.5f), HullRimCosine(40.f, 2.5f));
    EXPECT_LT(HullRimCosine(40.f, 2.5f), HullRimCosine(8.f, 2.5f));
    for (float radius : {0.f, -1.f, 0.5f}) EXPECT_EQ(HullRimCosine(radius, 2.5f), 1.f) << radius;
    EXPECT_EQ(HullRimCosine(50.f, 0.f), 1.f);
}

// Faces are judged in the world, where a stretched part's rim is not its mesh's rim: the
// expected set comes from the world positions of each face's corners.
TEST(HullFaces, KeepsTheFacesNearTheSilhouetteOfAStretchedMovedPart) {
    const Mesh& sphere = *PrimitiveMeshes::Get(PrimitiveType::Sphere);
    const auto faces = HullFacesOf(sphere.vertices, sphere.indices);
    ASSERT_EQ(faces.size(), sphere.indices.size() / 3);
    const Matrix4 m =
        glm::scale(glm::rotate(glm::translate(Matrix4(1.f), Vector3(2, 1, 5)), 0.7f, Vector3(0, 1, 0)),
                   Vector3(3, 1, 1));
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
    const Vector3 eye(-4, 3, -6);
    const float rim = 0.4f;

    std::vector<std::uint32_t> kept{7};  // appended after what is there
    AppendRimFaces(faces, m, normalMatrix, eye, rim, kept);
    ASSERT_EQ(kept.front(), 7u);
    ASSERT_EQ((kept.size() - 1) % 3, 0u);
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> keptFaces;
    for (std::size_t i = 1; i < kept.size(); i += 3) keptFaces.insert({kept[i], kept[i + 1], kept[i + 2]});

    int near = 0;
    for (const HullFace& f : faces) {
        const Vector3 a(m * engine::Vector4(sphere.vertices[f.a], 1)),
            b(m * engine::Vector4(sphere.vertices[f.b], 1)), c(m * engine::Vector4(sphere.vertices[f.c], 1));
        const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
        const float facing = glm::dot(n, glm::normalize(eye - (a + b + c) / 3.f));
        const bool isKept = keptFaces.count({f.a, f.b, f.c}) > 0;
        // Away from the cut-offs the decision must match; at them rounding may go either way.
        if (std::abs(facing + rim) < 0.02f || std::abs(facing - 0.1f) < 0.02f) continue;
        EXPECT_EQ(isKept, facing > -rim && facing < 0.1f) << "facing " << facing;
        near += std::abs(facing) < 0.05f;
    }
    EXPECT_GT(near, 0);
    EXPECT_LT(keptFaces.size(), faces.size() / 2);

    // A bound of 1 keeps every face turned away.
    std::vector<std::uint32_t> all;
    AppendRimFaces(faces, m, normalMatrix, eye, 1.f, all);
    EXPECT_GT(all.size() / 3, faces.size() * 2 / 5);
}

TEST(HullFaces, BoxesHaveCreasesRoundPrimitivesDoNot) {
    const struct {
        PrimitiveType type;
        bool creased;
    } cases[] = {{PrimitiveType::Box, true}, {PrimitiveType::Sphere, false}, {PrimitiveType::Capsule, false}};
    for (const auto& c : cases) {
        const Mesh& mesh = *PrimitiveMeshes::Get(c.type);
        EXPECT_EQ(HasCreases(mesh.vertices, mesh.normals), c.creased) << mesh.name;
    }
    const Mesh& box = *PrimitiveMeshes::Get(PrimitiveType::Box);
    EXPECT_FALSE(HasCreases(box.vertices, {})) << "without normals nothing is pushed apart";
}

TEST(HullFaces, DegenerateAndOutOfRangeTrianglesAreNeverDrawn) {
    const std::vector<Vector3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
    const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 1, 3, 0, 1, 9};
    const auto faces = HullFacesOf(v, indices);
    ASSERT_EQ(faces.size(), 2u);  // the one past the vertices is left out
    EXPECT_EQ(faces[1].normal, Vector3(0));
    std::vector<std::uint32_t> out;
    // The eye behind the first face: it is turned right away, and kept with a bound of 1.
    AppendRimFaces(faces, Matrix4(1.f), glm::mat3(1.f), Vector3(0.3f, 0.3f, -5), 1.f, out);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 1, 2}));
}

}  // namespace
