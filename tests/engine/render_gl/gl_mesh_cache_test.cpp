/*
 * Checks when MeshCache uploads a mesh, reuses its buffers and frees them. The cache calls an Api
 * whose functions write to a FakeGl, and the tests read that record to see what was uploaded and
 * which names are still alive. The functions find the record through a global pointer that the
 * fixture sets for each test and clears in TearDown. A cache must therefore be destroyed before
 * TearDown, as one local to a test body is, because its destructor deletes names.
 */
#include "engine/render_gl/gl_mesh_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "engine/render/primitive_meshes.h"

namespace {

using engine::Mesh;
using engine::Vector3;
using engine::gl::Api;
using engine::gl::MeshCache;

// A GL that hands out buffer names and remembers what each vertex buffer holds, so the
// cache can be checked without a context.
struct FakeGl {
    // Starts at 1 because GL keeps 0 for "no object". Vertex arrays and buffers draw from this one
    // counter, so their names never clash and one live set can hold both.
    GLuint nextName = 1;
    GLuint boundArray = 0;
    std::map<GLuint, std::vector<float>> arrayData;
    std::set<GLuint> live;
};
FakeGl* gFake = nullptr;

void GenNames(GLsizei n, GLuint* out) {
    for (GLsizei i = 0; i < n; ++i) {
        out[i] = gFake->nextName++;
        gFake->live.insert(out[i]);
    }
}
void DeleteNames(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) gFake->live.erase(names[i]);
}

Api FakeApi() {
    Api api;
    api.GenVertexArrays = GenNames;
    api.GenBuffers = GenNames;
    api.DeleteVertexArrays = DeleteNames;
    api.DeleteBuffers = DeleteNames;
    api.BindVertexArray = [](GLuint) {};
    api.BindBuffer = [](GLenum target, GLuint name) {
        // Index buffer binds are ignored, so they cannot redirect the next vertex upload.
        if (target == GL_ARRAY_BUFFER) gFake->boundArray = name;
    };
    api.BufferData = [](GLenum target, GLsizeiptr size, const void* data, GLenum) {
        if (target != GL_ARRAY_BUFFER) return;
        std::vector<float>& stored = gFake->arrayData[gFake->boundArray];
        // The size comes in bytes: 72 bytes make 18 floats. A second upload to the same buffer
        // replaces the first.
        stored.resize(static_cast<std::size_t>(size) / sizeof(float));
        std::memcpy(stored.data(), data, static_cast<std::size_t>(size));
    };
    api.EnableVertexAttribArray = [](GLuint) {};
    api.VertexAttribPointer = [](GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {};
    return api;
}

// Triangles differ only in x; name and counts are the same for each, so a cache comparing just
// those would mix them up. Calling this again on a filled mesh rebuilds it.
void MakeTriangle(Mesh& mesh, float x) {
    mesh.name = "Triangle";
    mesh.vertices = {Vector3(x, 0, 0), Vector3(x, 1, 0), Vector3(x + 1, 0, 0)};
    mesh.normals.assign(3, Vector3(0, 0, -1));
    mesh.indices = {0, 1, 2};
    mesh.Finish();
}

class MeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override { gFake = &fake; }
    void TearDown() override { gFake = nullptr; }

    // Reads the first float of the upload, which relies on the buffer starting with the first
    // vertex's position. An unknown buffer makes at() throw instead of passing as empty.
    float FirstX(const engine::gl::GpuMesh& gpu) { return fake.arrayData.at(gpu.vertexBuffer).at(0); }

    FakeGl fake;
    Api api = FakeApi();
};

TEST_F(MeshCacheTest, AMeshMadeAtAFreedMeshsAddressWithTheSameNameAndCountsGetsItsOwnGeometry) {
    MeshCache cache(api);
    // Placement new into one block forces both meshes to the same address, which the heap would
    // not guarantee.
    alignas(Mesh) unsigned char storage[sizeof(Mesh)];
    Mesh* first = new (storage) Mesh();
    MakeTriangle(*first, 1.f);
    EXPECT_FLOAT_EQ(FirstX(cache.Get(*first, 1)), 1.f);
    // The cache is not told that the mesh is gone and still has its entry when the second one
    // arrives.
    first->~Mesh();

    Mesh* second = new (storage) Mesh();
    MakeTriangle(*second, 7.f);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_FLOAT_EQ(FirstX(cache.Get(*second, 2)), 7.f);
    second->~Mesh();
}

TEST_F(MeshCacheTest, ARebuiltMeshIsUploadedAgainAndACopyIsItsOwnEntry) {
    MeshCache cache(api);
    Mesh mesh;
    MakeTriangle(mesh, 1.f);
    const GLuint before = cache.Get(mesh, 1).vertexBuffer;
    EXPECT_EQ(cache.Get(mesh, 2).vertexBuffer, before);  // unchanged: kept

    MakeTriangle(mesh, 3.f);
    EXPECT_FLOAT_EQ(FirstX(cache.Get(mesh, 3)), 3.f);

    Mesh copy = mesh;
    EXPECT_NE(copy.id(), mesh.id());
    cache.Get(copy, 3);
    // The entries are the triangle before the rebuild, the rebuilt one and the copy. Get does not
    // drop the outdated entry.
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(MeshCacheTest, EntriesNotDrawnForAWhileAndEverythingAtDestructionFreeTheirBuffers) {
    {
        MeshCache cache(api);
        Mesh gone, kept;
        MakeTriangle(gone, 0.f);
        MakeTriangle(kept, 0.f);
        cache.Get(gone, 1);
        cache.Get(kept, 1);
        cache.Get(kept, 20);
        // At frame 20 with a limit of 10, "gone" was last drawn 19 frames ago and goes, while
        // "kept" was drawn in this very frame. Live names fall from six to three.
        cache.Evict(20, 10);
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(fake.live.size(), 3u);  // the kept mesh's array and two buffers
    }
    EXPECT_TRUE(fake.live.empty());
}

TEST_F(MeshCacheTest, CoarseLevelsHaveFewerVerticesOfTheirOwnAndSmallMeshesAreDrawnAsTheyAre) {
    MeshCache cache(api);
    const Mesh& sphere = *engine::PrimitiveMeshes::Get(engine::PrimitiveType::Sphere);
    const engine::gl::GpuMesh& full = cache.Get(sphere, 1, 0);
    // The first reference is still read after this call, so adding an entry must not move the
    // earlier ones.
    const engine::gl::GpuMesh& coarse = cache.Get(sphere, 1, 2);
    EXPECT_NE(coarse.vertexBuffer, full.vertexBuffer);
    EXPECT_LT(coarse.indexCount * 2, full.indexCount);
    EXPECT_LT(fake.arrayData.at(coarse.vertexBuffer).size(), fake.arrayData.at(full.vertexBuffer).size());

    Mesh triangle;
    MakeTriangle(triangle, 0.f);
    const GLuint asItIs = cache.Get(triangle, 1, 0).vertexBuffer;
    const std::size_t buffers = fake.live.size();
    EXPECT_EQ(cache.Get(triangle, 1, 2).vertexBuffer, asItIs);
    // No new names: level 2 of so small a mesh shares the buffers of level 0.
    EXPECT_EQ(fake.live.size(), buffers);
}

}  // namespace
