/*
 * Checks which draws reach a render server as the engine steps through frames, and with what
 * camera data. Most tests fill a scene, run it with the fixture's Frames and then read either a
 * plain frame counter or the record that HeadlessRenderServer keeps of its last frame. The
 * reference returned by AttachServer is how a test looks into a server that the world is using.
 * The last test drives a HeadlessRenderServer by hand, without a scene, to pin down its call
 * order.
 */
#include "engine/render/render_world.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/headless_render_server.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_meshes.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Counts finished frames and ignores what is drawn in them. The counter belongs to the test, which
// hands over the server itself by unique_ptr, so the count can still be read after the server is
// detached. The counter must outlive the server.
class CountingServer final : public RenderServer {
public:
    explicit CountingServer(int& frames) : frames_(frames) {}
    void BeginFrame(const FrameInfo&) override {}
    void DrawMesh(const Mesh&, const Matrix4&, const Material*) override {}
    void DrawParticles(std::span<const Particle>, const Matrix4&, const Material*) override {}
    void DrawUI(const UIDrawItem&) override {}
    void DrawGizmos(std::span<const GizmoCommand>) override {}
    void EndFrame() override { ++frames_; }

private:
    int& frames_;
};

class RenderWorldTest : public testing_support::EngineTest {
protected:
    Ref<MeshRenderer> Box(const std::string& name) {
        return GameObject::Create(name)->AddComponent<MeshRenderer>(PrimitiveMeshes::Get(PrimitiveType::Box));
    }
};

TEST_F(RenderWorldTest, DrawsOnlyWhileAServerIsAttached) {
    Box("Stage");
    int frames = 0;
    // Frames must also run with no server attached.
    Frames(2);
    RenderWorld::Current().AttachServer(std::make_unique<CountingServer>(frames));
    Frames(3);
    EXPECT_EQ(frames, 3);
    RenderWorld::Current().DetachServer();
    Frames(2);
    // Still 3 after two more frames: a detached server gets no further EndFrame.
    EXPECT_EQ(frames, 3);
    EXPECT_THROW(RenderWorld::Current().AttachServer(nullptr), std::invalid_argument);
}

TEST_F(RenderWorldTest, DrawsWhatIsEnabledAndActiveWithTheMainCameraView) {
    auto& server = RenderWorld::Current().AttachServer<HeadlessRenderServer>();
    Box("Drawn");
    Box("Disabled")->SetEnabled(false);
    auto hidden = Box("UnderInactive");
    hidden->gameObject().SetActive(false);
    // A renderer without a mesh must add nothing to the draw count.
    GameObject::Create("Empty")->AddComponent<MeshRenderer>();
    auto sparks = GameObject::Create("Sparks");
    // The object stays inactive until playOnAwake is off, so the exact count of 7 below rests on
    // Emit alone.
    sparks->SetActive(false);
    auto ps = sparks->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    sparks->SetActive(true);
    ps->Emit(7);
    auto camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 2, -10});
    auto cam = camera->AddComponent<Camera>();
    RenderWorld::Current().drawingUI += [](RenderServer& s) {
        UIDrawItem button;
        button.rect = Rect(0, 0, 100, 50);
        s.DrawUI(button);
    };

    Frames(1);
    const auto& counts = server.lastFrame();
    // Of the four mesh renderers only "Drawn" counts: the others are disabled, on an inactive
    // object or without a mesh.
    EXPECT_EQ(counts.meshDraws, 1);
    ASSERT_EQ(server.lastFrameMeshes().size(), 1u);
    EXPECT_EQ(server.lastFrameMeshes()[0].mesh, "Box");
    // One system is one draw call however many particles it holds, so the two counters differ: 1
    // and 7.
    EXPECT_EQ(counts.particleDraws, 1);
    EXPECT_EQ(counts.particles, 7);
    EXPECT_EQ(counts.uiDraws, 1);
    EXPECT_EQ(server.lastFrameInfo().frame, engine_.time().frameCount);
    EXPECT_EQ(server.lastFrameInfo().width, engine_.screenWidth);
    EXPECT_EQ(server.lastFrameInfo().view, cam->worldToCameraMatrix());
    EXPECT_EQ(server.lastFrameInfo().projection, cam->projectionMatrix());

    hidden->gameObject().SetActive(true);
    Frames(1);
    // lastFrame covers the latest frame alone, here "Drawn" and the box made active again, while
    // framesDrawn adds up both frames.
    EXPECT_EQ(server.lastFrame().meshDraws, 2);
    EXPECT_EQ(server.framesDrawn(), 2);
    EXPECT_FALSE(server.inFrame());
}

TEST_F(RenderWorldTest, TheMainCameraDrawsOnlyTheLayersOfItsCullingMask) {
    auto& server = RenderWorld::Current().AttachServer<HeadlessRenderServer>();
    Box("OnDefault");
    auto background = Box("OnBackground");
    // A layer number is a bit position in the culling mask, so layer 8 is tested by 1u << 8.
    background->gameObject().SetLayer(8);
    background->transform().SetPosition({3, 0, 0});
    auto sparks = GameObject::Create("Sparks");
    sparks->SetLayer(8);
    auto ps = sparks->AddComponent<ParticleSystem>();
    ps->Emit(3);
    auto cam = GameObject::Create("Main Camera")->AddComponent<Camera>();

    Frames(1);
    EXPECT_EQ(server.lastFrame().meshDraws, 2);
    EXPECT_EQ(server.lastFrame().particleDraws, 1);

    // Clearing bit 8 alone drops the background box and the sparks, leaving the one box on the
    // default layer.
    cam->cullingMask = ~(1u << 8);
    Frames(1);
    EXPECT_EQ(server.lastFrame().meshDraws, 1);
    EXPECT_EQ(server.lastFrame().particleDraws, 0);
    EXPECT_EQ(server.lastFrameInfo().cullingMask, ~(1u << 8));

    // Layer 31 is the mask's top bit: no shift past the word.
    background->gameObject().SetLayer(31);
    cam->cullingMask = 1u << 31;
    Frames(1);
    ASSERT_EQ(server.lastFrameMeshes().size(), 1u);
    // Both boxes share one mesh, so only the transform tells which was drawn. The move to x = 3
    // above sets them apart.
    EXPECT_EQ(server.lastFrameMeshes()[0].localToWorld, background->transform().localToWorldMatrix());
}

TEST_F(RenderWorldTest, HeadlessServerRefusesDrawsOutsideAFrame) {
    HeadlessRenderServer server;
    const Mesh& box = *PrimitiveMeshes::Get(PrimitiveType::Box);
    EXPECT_THROW(server.DrawMesh(box, Matrix4(1.f), nullptr), std::logic_error);
    EXPECT_THROW(server.EndFrame(), std::logic_error);
    server.BeginFrame({});
    // The refused BeginFrame leaves the first frame open, so the draw and EndFrame that follow
    // still succeed.
    EXPECT_THROW(server.BeginFrame({}), std::logic_error);
    server.DrawMesh(box, Matrix4(1.f), nullptr);
    server.EndFrame();
    // The draw refused before the frame is not in the totals.
    EXPECT_EQ(server.totals().meshDraws, 1);
    // A null material is recorded as an empty name.
    EXPECT_EQ(server.lastFrameMeshes()[0].material, "");
}

}  // namespace
