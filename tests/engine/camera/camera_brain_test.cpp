#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "camera_fixture.h"
#include "engine/core/time.h"

using namespace engine;
using camera_testing::ExpectNear;
using camera_testing::ExpectSameRotation;

namespace {

class CameraBrainTest : public camera_testing::CameraFixture {};

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLatestChangeOrActivation) {
    brain->defaultBlendTime = 0.f;
    // The level's chain: every sublevel camera is lowered to 0, then each new one is raised to
    // the counter (1, 1, 2), and the party and victory cameras both get the counter + 1.
    std::vector<Ref<VirtualCamera>> cams;
    for (const char* name : {"Sub0", "Sub1", "Sub2", "Party", "Victory"}) cams.push_back(MakeVcam(name, 10));
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), cams[4]) << "equal priorities: the latest activated";
    for (auto& c : cams) c->SetPriority(0);
    const std::vector<std::pair<int, int>> raises = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (auto [index, priority] : raises) {
        cams[static_cast<std::size_t>(index)]->SetPriority(priority);
        Frames(1);
        EXPECT_EQ(brain->liveCamera(), cams[static_cast<std::size_t>(index)]) << "after raising " << index;
    }
    // Setting the value a camera already has is no change and wins nothing.
    cams[3]->SetPriority(3);
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), cams[4]);
    // Re-activating counts as the latest, as when the iterator switches camera objects.
    cams[3]->gameObject().SetActive(false);
    cams[3]->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), cams[3]);
    // A higher priority beats any recency; lowering it hands back to the latest of the rest.
    cams[0]->SetPriority(50);
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), cams[0]);
    cams[0]->SetPriority(-1);
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), cams[3]);
    EXPECT_EQ(CameraSystem::Current().HighestPriorityCamera(), cams[3]);
}

TEST_F(CameraBrainTest, BlendEasesFromTheOldPoseAndEndsExactlyOnTheLiveCamera) {
    brain->defaultBlendTime = 1.f;
    auto a = MakeVcam("A", 10, {0, 0, 0}, 0.f, 60.f);
    Frames(1, 0.25);
    // The first camera shown is a cut, whatever the blend time.
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(cameraPosition(), a->transform().position());
    auto b = MakeVcam("B", 20, {10, 2, 0}, 90.f, 30.f);
    b->lens.nearClipPlane = 1.f;

    Frames(1, 0.25);  // the switch: still at A
    EXPECT_EQ(brain->liveCamera(), b);
    EXPECT_TRUE(brain->isBlending());
    ExpectNear(cameraPosition(), {0, 0, 0});
    Frames(1, 0.25);  // a quarter in: ease-in-out has covered 3t^2 - 2t^3 of the way
    ExpectNear(cameraPosition(), Vector3{10, 2, 0} * 0.15625f);
    Frames(1, 0.25);  // halfway
    ExpectNear(cameraPosition(), {5, 1, 0});
    EXPECT_NEAR(AngleTo(QuaternionFromEuler({0, 45, 0})), 0.f, 0.05f);
    EXPECT_NEAR(camera->fieldOfView(), 45.f, 1e-4f);
    EXPECT_NEAR(camera->nearClipPlane(), 0.65f, 1e-5f);
    EXPECT_TRUE(brain->isBlending());
    Frames(2, 0.25);  // the end: exactly B
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(cameraPosition(), b->transform().position());
    ExpectSameRotation(cameraRotation(), b->transform().rotation());
    EXPECT_EQ(camera->fieldOfView(), 30.f);
    EXPECT_EQ(camera->nearClipPlane(), 1.f);
}

TEST_F(CameraBrainTest, BlendTimeZeroCuts) {
    brain->defaultBlendTime = 0.f;
    MakeVcam("A", 10, {0, 0, 0});
    Frames(1);
    auto b = MakeVcam("B", 20, {4, 0, 0}, 180.f, 20.f);
    Frames(1);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(cameraPosition(), b->transform().position());
    EXPECT_EQ(camera->fieldOfView(), 20.f);
}

TEST_F(CameraBrainTest, NewLiveCameraDuringABlendStartsFromTheBlendedPose) {
    brain->defaultBlendTime = 1.f;
    brain->defaultBlendStyle = CameraBlendStyle::Linear;
    MakeVcam("A", 10, {0, 0, 0});
    Frames(1, 0.25);
    MakeVcam("B", 20, {8, 0, 0});
    Frames(3, 0.25);  // switch, then halfway to B
    ExpectNear(cameraPosition(), {4, 0, 0});
    auto c = MakeVcam("C", 30, {4, 10, 0});
    Frames(1, 0.25);  // B's blend would be at 3/4 now; C's blend starts from there
    ExpectNear(cameraPosition(), {6, 0, 0});
    Frames(2, 0.25);
    ExpectNear(cameraPosition(), {5, 5, 0});
    Frames(2, 0.25);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(cameraPosition(), c->transform().position());
}

TEST_F(CameraBrainTest, BlendFollowsTheOutgoingCameraWhileItMoves) {
    brain->defaultBlendTime = 1.f;
    brain->defaultBlendStyle = CameraBlendStyle::Linear;
    auto a = MakeVcam("A", 10, {0, 0, 0});
    Frames(1, 0.25);
    MakeVcam("B", 20, {0, 0, 0});
    Frames(1, 0.25);
    a->transform().SetPosition({0, 0, -8});  // the old sublevel drives on
    Frames(2, 0.25);
    ExpectNear(cameraPosition(), {0, 0, -4});
}

TEST_F(CameraBrainTest, BlendsCountScaledTimeUnlessTheBrainIgnoresTheScale) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "unscaled" : "scaled");
        brain->defaultBlendTime = 1.f;
        brain->ignoreTimeScale = ignore;
        Time::SetTimeScale(1.f);
        MakeVcam("A", 10);
        Frames(1, 0.25);
        MakeVcam("B", 20, {8, 0, 0});
        Time::SetTimeScale(0.5f);
        Frames(5, 0.25);  // one second of real time after the switch
        EXPECT_EQ(brain->isBlending(), !ignore);
        ExpectNear(cameraPosition(), ignore ? Vector3{8, 0, 0} : Vector3{4, 0, 0});
        ClearCameras();
    }
}

TEST_F(CameraBrainTest, LosingTheLiveCameraFallsBackToTheNextOne) {
    enum class Loss { Deactivated, Disabled, Destroyed };
    for (Loss loss : {Loss::Deactivated, Loss::Disabled, Loss::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(loss));
        brain->defaultBlendTime = 0.5f;
        auto next = MakeVcam("Next", 5, {0, 0, 0});
        auto live = MakeVcam("Live", 10, {6, 0, 0});
        Frames(1, 0.25);
        ASSERT_EQ(brain->liveCamera(), live);
        if (loss == Loss::Deactivated) live->gameObject().SetActive(false);
        if (loss == Loss::Disabled) live->SetEnabled(false);
        if (loss == Loss::Destroyed) Destroy(live->gameObject());  // gone at the end of the frame
        for (int i = 0; i < 2 && brain->liveCamera() != next; ++i) Frames(1, 0.25);
        ASSERT_EQ(brain->liveCamera(), next);
        // It blends away from where the lost camera left the main camera.
        EXPECT_EQ(cameraPosition(), Vector3(6, 0, 0));
        Frames(1, 0.25);
        ExpectNear(cameraPosition(), {3, 0, 0});
        Frames(1, 0.25);
        EXPECT_FALSE(brain->isBlending());
        EXPECT_EQ(cameraPosition(), next->transform().position());
        if (live) Destroy(live->gameObject());
        ClearCameras();
    }
    // With no virtual camera left the main camera stays where it is.
    EXPECT_FALSE(brain->liveCamera());
    EXPECT_EQ(cameraPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(CameraBrainTest, BadSetupIsOneClearErrorPerFrameAndPlayGoesOn) {
    struct Case {
        const char* what;
        std::function<void(VirtualCamera&)> breakIt;
        const char* message;
        bool mainBrainFails;
    };
    const Case cases[] = {
        {"lens", [](VirtualCamera& v) { v.lens.fieldOfView = 0.f; },
         "lens field of view 0 of the virtual camera on 'New'", true},
        {"clip planes", [](VirtualCamera& v) { v.lens.farClipPlane = 0.1f; }, "lens clip planes", true},
        {"blend time", [this](VirtualCamera&) { brain->defaultBlendTime = -1.f; }, "defaultBlendTime -1",
         true},
        {"brain without a camera",
         [](VirtualCamera&) { GameObject::Create("Lonely")->AddComponent<CameraBrain>(); },
         "the camera brain on 'Lonely' needs a Camera", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeVcam("Old", 1);
        Frames(1);
        auto v = MakeVcam("New", 10, {5, 0, 0});
        c.breakIt(*v);
        log_.Clear();
        Frames(2);
        EXPECT_EQ(log_.Count(LogLevel::Error, c.message), 2);
        EXPECT_EQ(log_.Count(LogLevel::Error), 2);
        // Only the failing brain's step stopped: the main camera still shows Old.
        if (c.mainBrainFails) {
            EXPECT_EQ(cameraPosition(), Vector3(0, 0, 0));
        }
        brain->defaultBlendTime = 2.f;
        Destroy(GameObject::Find("Lonely"));
        ClearCameras();
    }
}

TEST_F(CameraBrainTest, NewBrainsStartWithTheProjectBlendTime) {
    EXPECT_EQ(brain->defaultBlendTime, 2.f);
    CameraSystem::Current().defaultBlendTime = 0.5f;
    auto other = GameObject::Create("Other")->AddComponent<CameraBrain>();
    EXPECT_EQ(other->defaultBlendTime, 0.5f);
}

}  // namespace
