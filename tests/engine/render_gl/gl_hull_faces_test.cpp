#include "engine/render_gl/gl_hull_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <tuple>
#include <vector>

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

using HullTestFaceSet = std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>;

HullTestFaceSet HullTestFacesOf(const std::vector<std::uint32_t>& indices, std::size_t from) {
    HullTestFaceSet faces;
    for (std::size_t i = from; i + 2 < indices.size(); i += 3)
        faces.insert({indices[i], indices[i + 1], indices[i + 2]});
    return faces;
}

// Faces are judged in the world: a back face by its winding on screen, as the rasteriser
// culls (a mirrored part's winding turns round), and the rim by its vertices' normals there (a
// stretched part's rim is not its mesh's rim). The expected set comes from the world positions
// of each face's corners and the world normals of its vertices.
TEST(HullFaces, PicksTheRimOfAStretchedMirroredMovedPart) {
    const Mesh& sphere = *PrimitiveMeshes::Get(PrimitiveType::Sphere);
    const auto faces = HullFacesOf(sphere.vertices, sphere.indices);
    const auto vertices = HullVerticesOf(sphere.vertices, sphere.normals);
    ASSERT_EQ(faces.size(), sphere.indices.size() / 3);
    const Matrix4 moved = glm::rotate(glm::translate(Matrix4(1.f), Vector3(2, 1, 5)), 0.7f, Vector3(0, 1, 0));
    const Vector3 eye(-4, 3, -6);
    const float rim = 0.3f;
    std::vector<float> scratch;
    for (const Vector3 scale : {Vector3(3, 1, 1), Vector3(-3, 1, 1)}) {
        SCOPED_TRACE(testing::Message() << "scale x " << scale.x);
        const Matrix4 m = glm::scale(moved, scale);
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
        std::vector<std::uint32_t> rimIndices{7};  // appended after what is there
        AppendRimFaces(faces, vertices, m, normalMatrix, eye, rim, scratch, rimIndices);
        ASSERT_EQ(rimIndices.front(), 7u);
        const HullTestFaceSet rimFaces = HullTestFacesOf(rimIndices, 1);

        auto world = [&](std::uint32_t i) { return Vector3(m * engine::Vector4(sphere.vertices[i], 1)); };
        auto vertexFacing = [&](std::uint32_t i) {
            return glm::dot(glm::normalize(normalMatrix * sphere.normals[i]), glm::normalize(eye - world(i)));
        };
        int kept = 0, rimMissed = 0;
        for (const HullFace& f : faces) {
            const Vector3 a = world(f.a), b = world(f.b), c = world(f.c);
            const float facing =
                glm::dot(glm::normalize(glm::cross(b - a, c - a)), glm::normalize(eye - (a + b + c) / 3.f));
            const float rimmost = std::max({vertexFacing(f.a), vertexFacing(f.b), vertexFacing(f.c)});
            const bool isKept = rimFaces.count({f.a, f.b, f.c}) > 0;
            kept += isKept;
            // Away from the cut-offs the decisions must match; at them rounding may go either way.
            if (std::abs(facing - 0.1f) > 0.01f && std::abs(rimmost + rim) > 0.01f) {
                EXPECT_EQ(isKept, facing < 0.1f && rimmost > -rim)
                    << "facing " << facing << ", rim " << rimmost;
            }
            // A back face on the silhouette is never left out.
            rimMissed += facing < 0 && std::abs(rimmost) < 0.05f && !isKept;
        }
        EXPECT_EQ(rimMissed, 0);
        EXPECT_GT(kept, 0);
        // Unmirrored, the rim is a band of the back half; mirrored, the rasteriser's back faces are
        // the whole near half, all of which counts as rim.
        if (scale.x > 0) {
            EXPECT_LT(kept, static_cast<int>(faces.size()) / 3);
        }

        // A bound of 1 keeps every face turned away.
        std::vector<std::uint32_t> all;
        AppendRimFaces(faces, vertices, m, normalMatrix, eye, 1.f, scratch, all);
        EXPECT_GT(all.size() / 3, faces.size() * 2 / 5);
    }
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
    std::vector<float> scratch;
    // The eye behind the first face: it is turned right away, and kept with a bound of 1.
    AppendRimFaces(faces, HullVerticesOf(v, {}), Matrix4(1.f), glm::mat3(1.f), Vector3(0.3f, 0.3f, -5), 1.f,
                   scratch, out);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 1, 2}));
}

}  // namespace
