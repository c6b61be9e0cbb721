/*
 * Feeds pointer events to a GizmoTest component and follows the points it records, draws and
 * forgets. While the pointer is held, a ray through it is cast into the scene and the hit is added
 * to testVectorsList. A smooth curve is made from those points, and a release starts a delayed
 * clear of the list. The tests inject raw input, run frames and then read the lists or the
 * recorded gizmo commands.
 */
#include "game/experiments/gizmo_test.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/gizmo_recorder.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace engine;

namespace {

// A camera at z = -10 looking along +Z at a wall whose near face is at z = -0.05.
class GizmoTestTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        LoadScene([&](Scene&) {
            GameObject::Create("Main Camera")->transform().SetPosition({0, 0, -10});
            GameObject::Find("Main Camera")->AddComponent<Camera>();
            GameObject::Create("Wall")->AddComponent<BoxCollider>()->SetSize({100, 100, 0.1f});
            gizmoTest_ = GameObject::Create("GizmoTest")->AddComponent<GizmoTest>();
        });
        // Lets the camera, the wall and the component start before a test sends input.
        Frames(1);
    }
    static Vector2 Centre() { return {Screen::width() / 2.f, Screen::height() / 2.f}; }
    // Held for `frames` frames (the press frame included), moving right a little each frame.
    void Drag(int frames) {
        Input::Inject({RawInputEvent::Kind::PointerDown, Centre()});
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Input::Inject({RawInputEvent::Kind::PointerMove, Centre() + Vector2{10.f * (i + 1), 0}});
        }
        Input::Inject({RawInputEvent::Kind::PointerUp, Centre()});
        Frames(1);  // the release frame
    }
    Ref<GizmoTest> gizmoTest_;
};

TEST_F(GizmoTestTest, HeldFramesRecordWhereThePointerRayHitsTheScene) {
    Drag(3);
    ASSERT_EQ(gizmoTest_->testVectorsList.size(), 3u);
    // The first held frame still has the pointer at the screen centre, so its ray runs straight
    // along +Z into the near face.
    testing_support::ExpectNear(gizmoTest_->testVectorsList[0], {0, 0, -0.05f});
    for (const Vector3& p : gizmoTest_->testVectorsList) EXPECT_NEAR(p.z, -0.05f, 1e-4f);
    EXPECT_GT(gizmoTest_->testVectorsList[2].x, gizmoTest_->testVectorsList[1].x);
    EXPECT_GT(gizmoTest_->testVectorsList[1].x, gizmoTest_->testVectorsList[0].x);
}

// The clear counts real time (here at a quarter of game speed) from the first release and a
// new press does not put it off: the new points go with it.
TEST_F(GizmoTestTest, TwoSecondsOfRealTimeAfterAReleaseEveryPointIsForgotten) {
    Time::SetTimeScale(0.25f);
    // The release at the end of this drag starts the two seconds that the first clear waits for.
    Drag(2);
    Seconds(1.0);
    Drag(2);
    EXPECT_EQ(gizmoTest_->testVectorsList.size(), 4u);
    // Two seconds after the first release but only about one after the second, so the two newer
    // points go early. In game time only about half a second has passed.
    Seconds(1.0);
    EXPECT_TRUE(gizmoTest_->testVectorsList.empty());
    Drag(1);
    EXPECT_EQ(gizmoTest_->testVectorsList.size(), 1u);  // the second release's clear is still to come
    // The clear of the second release falls due here and takes the third drag's point, about one
    // second after that point was drawn.
    Seconds(1.0);
    EXPECT_TRUE(gizmoTest_->testVectorsList.empty());
}

TEST_F(GizmoTestTest, TheDrawingShowsPointsAndPolylineInBlueThenTheSmoothCurveInWhite) {
    Drag(3);
    GizmoRecorder& recorder = engine_.GetSystem<GizmoRecorder>();
    // Switched on after the drag, so the commands are those of the one frame below.
    recorder.SetCollecting(true);
    Frames(1);
    const auto& commands = recorder.commands();
    // Three points at five samples each give 15.
    ASSERT_EQ(gizmoTest_->newCurvedArray.size(), 15u);
    // The blue part is 3 spheres joined by 2 lines, the white part 15 spheres joined by 14.
    ASSERT_EQ(commands.size(), 3u + 2u + 15u + 14u);
    const Color blue{0, 0, 1, 1};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].color, i < 5 ? blue : Color::White());
        if (commands[i].kind == GizmoCommand::Kind::Sphere) {
            EXPECT_FLOAT_EQ(commands[i].radius, 0.05f);
        }
    }
    testing_support::ExpectNear(commands[0].a, gizmoTest_->testVectorsList[0]);
    // Spheres and lines alternate: the line from the first point to the second comes right after
    // the first sphere.
    EXPECT_EQ(commands[1].kind, GizmoCommand::Kind::Line);
    testing_support::ExpectNear(commands[1].b, gizmoTest_->testVectorsList[1]);
    EXPECT_EQ(commands.back().kind, GizmoCommand::Kind::Sphere);
    // The curve ends exactly where the recording ended, so the last sphere sits on the last point.
    testing_support::ExpectNear(commands.back().a, gizmoTest_->testVectorsList.back());
}

TEST_F(GizmoTestTest, OnRecordStopCarriesTheDrawingRoutineUntilDispose) {
    EXPECT_EQ(gizmoTest_->OnRecordStop.handlerCount(), 1u);
    gizmoTest_->testVectorsList = {{0, 0, 0}, {1, 0, 0}};
    // No frame runs in between, so the 2 * 5 = 10 samples must come from the handler itself.
    gizmoTest_->OnRecordStop.Raise();
    EXPECT_EQ(gizmoTest_->newCurvedArray.size(), 10u);
    gizmoTest_->Dispose();
    // A handler left behind would let a later Raise reach a component that has been disposed.
    EXPECT_EQ(gizmoTest_->OnRecordStop.handlerCount(), 0u);
}

}  // namespace
