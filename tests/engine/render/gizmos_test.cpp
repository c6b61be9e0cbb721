/*
 * Runs a component that draws gizmos through engine frames and checks what the recorder keeps and
 * the render server receives. Shapes come from two places, Update and the OnDrawGizmos pass, and
 * both end up in the recorder's list for that frame. Collection has to be switched on through
 * GizmoRecorder before a frame for that frame's shapes to be kept.
 */
#include "engine/render/gizmos.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/gizmo_drawer.h"
#include "engine/render/gizmo_recorder.h"
#include "engine/render/headless_render_server.h"
#include "engine/render/render_world.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

const Color kBlue{0, 0, 1, 1};

// Draws a blue line and a white sphere from its drawing pass, and a wire cube from Update.
class PathDrawer : public Component, public GizmoDrawer {
public:
    int passes = 0;
    bool fail = false;
    void OnDrawGizmos() override {
        ++passes;
        // The throw comes after the pass is counted but before any shape is drawn, so a failing
        // drawer adds nothing from this pass. Its wire cube still arrives, because that comes from
        // Update.
        if (fail) throw std::runtime_error("drawing broke");
        Gizmos::color = kBlue;
        Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
        Gizmos::color = Color::White();
        Gizmos::DrawSphere({1, 0, 0}, 0.05f);
    }

protected:
    void Update() override { Gizmos::DrawWireCube({0, 1, 0}, {2, 2, 2}); }
};

class GizmosTest : public testing_support::EngineTest {
protected:
    Ref<PathDrawer> drawer_ = GameObject::Create("GizmoTest")->AddComponent<PathDrawer>();
};

TEST_F(GizmosTest, NothingIsCollectedWhileCollectionIsOff) {
    auto& server = RenderWorld::Current().AttachServer<HeadlessRenderServer>();
    Frames(3);
    Gizmos::DrawLine({0, 0, 0}, {0, 1, 0});
    EXPECT_FALSE(Gizmos::collecting());
    EXPECT_EQ(drawer_->passes, 0) << "drawers are not even called";
    // FindSystem may return null, so it can show that neither the frames nor the direct DrawLine
    // call brought a recorder into being.
    EXPECT_EQ(engine_.FindSystem<GizmoRecorder>(), nullptr);
    EXPECT_EQ(server.totals().gizmos, 0);
}

TEST_F(GizmosTest, CollectsOneFrameAtATimeWhileOn) {
    auto& recorder = GizmoRecorder::Current();
    recorder.SetCollecting(true);
    Frames(1);
    const auto& list = recorder.commands();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, GizmoCommand::Kind::WireCube) << "Update's shapes come first";
    EXPECT_EQ(list[1].kind, GizmoCommand::Kind::Line);
    EXPECT_EQ(list[1].color, kBlue);
    EXPECT_EQ(list[1].b, Vector3(1, 0, 0));
    EXPECT_EQ(list[2].kind, GizmoCommand::Kind::Sphere);
    EXPECT_EQ(list[2].radius, 0.05f);
    EXPECT_EQ(list[2].color, Color::White());

    Frames(2);
    EXPECT_EQ(recorder.commands().size(), 3u) << "a per-frame list, not a growing one";
    // One pass from the first frame and two from Frames(2) make 3; the later checks expect this
    // number to stand still.
    EXPECT_EQ(drawer_->passes, 3);

    drawer_->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(recorder.commands().size(), 0u) << "disabled components neither update nor draw";
    EXPECT_EQ(drawer_->passes, 3);

    // Collection goes off before the drawer is enabled again, so the empty list and unchanged
    // count in this last step come from the collection switch and not from a disabled component.
    recorder.SetCollecting(false);
    drawer_->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(recorder.commands().empty());
    EXPECT_EQ(drawer_->passes, 3);
}

TEST_F(GizmosTest, AFailingDrawerIsLoggedAndTheServerGetsTheRest) {
    auto& server = RenderWorld::Current().AttachServer<HeadlessRenderServer>();
    GameObject::Create("Other")->AddComponent<PathDrawer>();
    drawer_->fail = true;
    GizmoRecorder::Current().SetCollecting(true);
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "drawing broke"), 1);
    // Each of the two drawers gives a wire cube from Update, and the healthy one adds a line and a
    // sphere: 2 + 2 = 4.
    EXPECT_EQ(GizmoRecorder::Current().commands().size(), 4u)
        << "two wire cubes, the other's line and sphere";
    EXPECT_EQ(server.lastFrame().gizmos, 4) << "the server draws this frame's list";
}

}  // namespace
