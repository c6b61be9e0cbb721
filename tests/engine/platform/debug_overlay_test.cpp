/*
 * Drives whole frames against a headless render server and compares the text of a debug panel with
 * the draw counts the server received. The scene holds one camera and one component that draws a
 * gizmo, so the expected numbers are known. F1 toggles the panel, and the counts are checked
 * before it is shown, while it is visible and after it is hidden again.
 */
#include "engine/platform/debug_overlay.h"

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/gizmo_recorder.h"
#include "engine/render/gizmos.h"
#include "engine/render/headless_render_server.h"
#include "engine/render/render_world.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Draws one line per Update whether or not the overlay is visible, so a gizmo count of 0 means
// that the line was dropped.
class DrawsALine final : public Component {
protected:
    void Update() override { Gizmos::DrawLine({0, 0, 0}, {1, 1, 1}); }
};

class DebugOverlayTest : public testing_support::EngineTest {};

TEST_F(DebugOverlayTest, F1ShowsThePanelWithRateTimeScaleLiveCameraObjectsAndGizmosAndF1HidesIt) {
    LoadScene([](Scene&) {
        GameObject::Create("CM vcam7")->AddComponent<VirtualCamera>()->SetPriority(12);
        GameObject::Create("Sketch")->AddComponent<DrawsALine>();
    });
    auto& server = RenderWorld::Current().AttachServer<HeadlessRenderServer>();
    auto& overlay = DebugOverlay::Install(engine_);
    Time::SetTimeScale(0.5f);
    Frames(30, 1.0 / 30.0);
    EXPECT_FALSE(overlay.visible());
    EXPECT_EQ(server.lastFrame().uiDraws, 0);
    EXPECT_EQ(server.lastFrame().gizmos, 0) << "gizmos cost nothing while the overlay is hidden";

    Input::Inject({RawInputEvent::Kind::Key, {0, 0}, KeyCode::F1});
    Frames(2, 1.0 / 30.0);
    ASSERT_TRUE(overlay.visible());
    const std::vector<std::string> lines = overlay.Lines();
    ASSERT_EQ(lines.size(), 5u);
    // The rate comes from unscaled time: a frame of 1/30 s is 33.3 ms, while at time scale 0.5 the
    // scaled step of 1/60 s would read as 60.
    EXPECT_EQ(lines[0], "FPS 30.0 (33.3 ms)");
    EXPECT_EQ(lines[1], "time scale 0.50");
    EXPECT_EQ(lines[2], "camera CM vcam7 (priority 12)");
    EXPECT_EQ(lines[3], "objects " + std::to_string(engine_.liveObjectCount()));
    EXPECT_EQ(lines[4], "gizmos 1");
    EXPECT_EQ(server.lastFrame().uiDraws, 6);  // the panel and its five lines
    EXPECT_EQ(server.lastFrame().gizmos, 1);

    Input::Inject({RawInputEvent::Kind::Key, {0, 0}, KeyCode::F1});
    Frames(1);
    EXPECT_FALSE(overlay.visible());
    // Hiding the panel also has to stop the recorder, or gizmos would go on being gathered for
    // nobody.
    EXPECT_FALSE(GizmoRecorder::Current().collecting());
    EXPECT_EQ(server.lastFrame().uiDraws, 0);
}

}  // namespace
