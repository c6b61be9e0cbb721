#include "engine/render_gl/gl_hull_cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <vector>

#include "engine/render/primitive_meshes.h"
#include "engine/render_gl/gl_hull_faces.h"
#include "engine/render_gl/gl_mesh_lod.h"

namespace {

using engine::Matrix4;
using engine::Mesh;
using engine::PrimitiveMeshes;
using engine::PrimitiveType;
using engine::Vector3;
using engine::Vector4;
using namespace engine::gl;

bool CoverTestClosedConvex(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices) {
    return IsClosedConvex(vertices, HullFacesOf(vertices, indices));
}

TEST(HullCover, AcceptsClosedConvexMeshesOnly) {
    for (PrimitiveType type :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Box}) {
        const Mesh& mesh = *PrimitiveMeshes::Get(type);
        EXPECT_TRUE(CoverTestClosedConvex(mesh.vertices, mesh.indices)) << mesh.name;
        EXPECT_GT(InnerCapsuleOf(mesh.vertices, HullFacesOf(mesh.vertices, mesh.indices)).radius, 0.4f)
            << mesh.name;
    }
    for (PrimitiveType type : {PrimitiveType::Plane, PrimitiveType::Quad}) {
        const Mesh& mesh = *PrimitiveMeshes::Get(type);
        EXPECT_FALSE(CoverTestClosedConvex(mesh.vertices, mesh.indices)) << mesh.name;
    }
    const Mesh& sphere = *PrimitiveMeshes::Get(PrimitiveType::Sphere);
    // Open: one face gone.
    std::vector<std::uint32_t> holed(sphere.indices.begin() + 3, sphere.indices.end());
    EXPECT_FALSE(CoverTestClosedConvex(sphere.vertices, holed));
    // Turned inside out: closed, but every vertex in front of the faces.
    std::vector<std::uint32_t> inverted = sphere.indices;
    for (std::size_t t = 0; t + 2 < inverted.size(); t += 3) std::swap(inverted[t + 1], inverted[t + 2]);
    EXPECT_FALSE(CoverTestClosedConvex(sphere.vertices, inverted));
    // Dented: one place (every copy of it) pushed in, closed but not convex.
    std::vector<Vector3> dented = sphere.vertices;
    const Vector3 dent = dented[dented.size() / 2];
    for (Vector3& v : dented)
        if (v == dent) v *= 0.8f;
    EXPECT_FALSE(CoverTestClosedConvex(dented, sphere.indices));
    // Two spheres in one mesh: closed, not convex.
    std::vector<Vector3> pair = sphere.vertices;
    std::vector<std::uint32_t> pairIndices = sphere.indices;
    for (const Vector3& v : sphere.vertices) pair.push_back(v + Vector3(3, 0, 0));
    for (std::uint32_t i : sphere.indices)
        pairIndices.push_back(i + static_cast<std::uint32_t>(sphere.vertices.size()));
    EXPECT_FALSE(CoverTestClosedConvex(pair, pairIndices));
}

TEST(HullCover, TheCoreHidesWhatLiesBehindItOnly) {
    const InnerCapsule core{Vector3(0, -1, 0), Vector3(0, 1, 0), 1.f};
    const Vector3 eye(0, 0, -10);
    const struct {
        Vector3 point;
        bool hidden;
    } cases[] = {
        {{0, 0, 2}, true},             // straight behind
        {{0.5f, 1.6f, 1}, true},       // behind an end's half ball
        {{1.5f, 0, 1}, false},         // behind, beside it
        {{0, 2.3f, 1}, false},         // behind, past its end
        {{0, 0, -3}, false},           // in front of it
        {{0.5f, 0.5f, -1.2f}, false},  // in its outline, but short of it
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapsuleHides(core, eye, c.point), c.hidden)
            << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_FALSE(CapsuleHides(InnerCapsule{}, eye, Vector3(0, 0, 2))) << "no core hides nothing";
}

// Where the ray from the eye first meets the mesh's front faces in the world, if it does.
std::optional<float> CoverTestFirstHit(const Mesh& mesh, const Matrix4& m, const Vector3& eye,
                                       const Vector3& dir) {
    std::optional<float> best;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 a(m * Vector4(mesh.vertices[mesh.indices[t]], 1));
        const Vector3 b(m * Vector4(mesh.vertices[mesh.indices[t + 1]], 1));
        const Vector3 c(m * Vector4(mesh.vertices[mesh.indices[t + 2]], 1));
        const Vector3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (det <= 1e-12f) continue;  // back facing or edge on
        const Vector3 s = eye - a;
        const float u = glm::dot(s, p) / det;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det;
        if (u < 0 || v < 0 || u + v > 1) continue;
        const float d = glm::dot(e2, q) / det;
        if (d > 0 && (!best || d < *best)) best = d;
    }
    return best;
}

// Every face the cover leaves out is hidden by the part's own surface: rays from the eye to
// points across the pushed-out face meet a front face first.
TEST(HullCover, LeavesOutOnlyFacesTheSurfaceHides) {
    const float outline = 0.004f;
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        const Mesh& mesh = *PrimitiveMeshes::Get(type);
        const auto faces = HullFacesOf(mesh.vertices, mesh.indices);
        const auto vertices = HullVerticesOf(mesh.vertices, mesh.normals);
        const InnerCapsule core = InnerCapsuleOf(mesh.vertices, faces);
        const Matrix4 m = glm::scale(
            glm::rotate(glm::translate(Matrix4(1.f), Vector3(1, 0.5f, 4)), 1.2f, Vector3(0.3f, 0, 1)),
            Vector3(0.4f, 0.6f, 0.4f));
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
        const Vector3 eye(-1, 1.5f, -3);
        std::vector<float> facing;
        std::vector<std::uint32_t> hidden, plain, covered;
        const HullCover cover{core, outline, &hidden};
        AppendRimFaces(faces, vertices, m, normalMatrix, eye, 1.f, facing, plain);
        AppendRimFaces(faces, vertices, m, normalMatrix, eye, 1.f, facing, covered, &cover);
        SCOPED_TRACE(mesh.name);
        // Every back face in (as for a creased or thin part): the cover leaves out those far
        // behind the rim, more than a quarter of them at this push (a tenth of the radius).
        EXPECT_LT(covered.size() * 4, plain.size() * 3);

        auto pushed = [&](std::uint32_t i) {
            const Vector3 world(m * Vector4(mesh.vertices[i], 1));
            return world +
                   glm::normalize(normalMatrix * mesh.normals[i]) * (outline * glm::length(world - eye));
        };
        std::size_t c = 0, unhidden = 0;
        for (std::size_t p = 0; p + 2 < plain.size(); p += 3) {
            if (c + 2 < covered.size() && covered[c] == plain[p] && covered[c + 1] == plain[p + 1] &&
                covered[c + 2] == plain[p + 2]) {
                c += 3;
                continue;
            }
            const Vector3 a = pushed(plain[p]), b = pushed(plain[p + 1]), d = pushed(plain[p + 2]);
            for (const Vector3 w : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1),
                                    Vector3(0.5f, 0.5f, 0), Vector3(0, 0.5f, 0.5f), Vector3(1 / 3.f)}) {
                const Vector3 point = a * w.x + b * w.y + d * w.z;
                const Vector3 dir = glm::normalize(point - eye);
                const auto hit = CoverTestFirstHit(mesh, m, eye, dir);
                unhidden += !hit || *hit >= glm::length(point - eye);
            }
        }
        EXPECT_EQ(c, covered.size()) << "the cover only leaves faces out, in the same order";
        EXPECT_EQ(unhidden, 0u);
    }
}

TEST(HullCover, AMirroredPartOrAnOpenOneLeavesNothingOut) {
    const Mesh& sphere = *PrimitiveMeshes::Get(PrimitiveType::Sphere);
    const auto faces = HullFacesOf(sphere.vertices, sphere.indices);
    const auto vertices = HullVerticesOf(sphere.vertices, sphere.normals);
    const InnerCapsule core = InnerCapsuleOf(sphere.vertices, faces);
    const Matrix4 m = glm::scale(glm::translate(Matrix4(1.f), Vector3(0, 0, 4)), Vector3(-1, 1, 1));
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
    std::vector<float> facing;
    std::vector<std::uint32_t> hidden, plain, covered;
    const HullCover cover{core, 0.004f, &hidden};
    AppendRimFaces(faces, vertices, m, normalMatrix, Vector3(0, 0, 0), 1.f, facing, plain);
    AppendRimFaces(faces, vertices, m, normalMatrix, Vector3(0, 0, 0), 1.f, facing, covered, &cover);
    EXPECT_EQ(covered, plain);
}

TEST(HullCover, CoarserCopiesOfRoundPartsAreJudgedAsTheyAre) {
    // Whatever the clustering makes, a copy gets a core only if it is itself closed and convex,
    // and the core's end balls lie inside it.
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        const CoarseMesh coarse = ClusterMesh(*PrimitiveMeshes::Get(type), 4);
        const auto faces = HullFacesOf(coarse.vertices, coarse.indices);
        const InnerCapsule core = InnerCapsuleOf(coarse.vertices, faces);
        EXPECT_EQ(core.radius > 0, IsClosedConvex(coarse.vertices, faces));
        for (const HullFace& f : faces) {
            if (glm::dot(f.normal, f.normal) <= 0) continue;
            EXPECT_GT(glm::dot(f.normal, f.centre - core.a), core.radius);
            EXPECT_GT(glm::dot(f.normal, f.centre - core.b), core.radius);
        }
    }
}

}  // namespace
