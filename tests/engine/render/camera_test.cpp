/*
 * Checks the camera's conversions between world, viewport, screen and ray, how the main camera is
 * chosen, and which settings are refused. Screen positions are pixels from the bottom-left, with
 * the distance along the camera's forward axis as z. The screen size is global state that cameras
 * read when asked, so tests set it before they project anything. Expected values come from
 * hand-worked geometry or from converting there and back, with tolerances that grow with depth
 * where float error does.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/screen.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

class CameraTest : public testing_support::EngineTest {
protected:
    // Euler angles are in degrees. With the defaults the camera sits at the origin and looks along
    // +z.
    Ref<Camera> MakeCamera(const std::string& name, Vector3 position = {}, Vector3 euler = {}) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsKnownPointsWithDepthAndMirrorsPointsBehind) {
    Screen::SetSize(1000, 500);
    auto cam = MakeCamera("Cam");
    cam->SetFieldOfView(90.f);  // tan(45°) = 1: the frustum edge at depth d is d up and 2d across
    // The screen is twice as wide as high, so at depth 10 the view reaches 10 up and 20 across.
    // The point (20, 10, 10) is therefore the top-right corner, and (10, 5, 10) lies halfway to
    // it, at 0.5 + 0.5 / 2 = 0.75 of the viewport on both axes. Behind the camera the sign flips:
    // 0.5 - 0.25 = 0.25, or pixel (250, 125).
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {500, 250, 10}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({20, 10, 10}), {1000, 500, 10}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({-20, -10, 10}), {0, 0, 10}, 1e-3f);
    ExpectNear(cam->WorldToViewportPoint({10, 5, 10}), {0.75f, 0.75f, 10}, 1e-5f);
    // Behind the camera: negative depth, x and y mirrored through the centre.
    ExpectNear(cam->WorldToScreenPoint({10, 5, -10}), {250, 125, -10}, 1e-3f);
    // On the camera plane the result stays finite.
    const Vector3 onPlane = cam->WorldToScreenPoint({0, 0, 0});
    // The depth is 0 here, so a plain perspective divide would give infinity or NaN.
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
    EXPECT_FLOAT_EQ(onPlane.z, 0.f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForMovedAndTurnedCameras) {
    struct Pose {
        Vector3 position, euler;
        float fov;
        int width, height;
    };
    // Between them the poses cover portrait and landscape screens, narrow and wide views, and
    // turns about one, two and three axes, the last including roll.
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, 60.f, 1080, 1920},
        {{3, -2, 7}, {20, 135, 0}, 40.f, 540, 960},
        {{-5, 10, 1}, {-35, 270, 15}, 100.f, 1920, 1080},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(testing::Message()
                     << "camera at euler " << p.euler.x << "," << p.euler.y << "," << p.euler.z);
        Screen::SetSize(p.width, p.height);
        auto cam = MakeCamera("Cam", p.position, p.euler);
        cam->SetFieldOfView(p.fov);
        const Transform& t = cam->transform();

        // The centre of the screen looks straight ahead and starts on the near plane.
        const Ray centre = cam->ScreenPointToRay({p.width / 2.f, p.height / 2.f, 0});
        // This holds for all poses only if the ray is turned by the camera's full rotation.
        ExpectNear(centre.direction, t.forward(), 1e-5f);
        ExpectNear(centre.origin, t.position() + t.forward() * cam->nearClipPlane(), 1e-4f);

        // Depths from 1 to 250 and points near the edges, where errors in scale or aspect show
        // more than at the centre.
        for (const Vector3 screen : {Vector3{0, 0, 1}, Vector3{p.width * 0.8f, p.height * 0.1f, 12},
                                     Vector3{p.width * 0.3f, p.height * 0.95f, 250}}) {
            // Screen -> world -> screen gives the pixel and depth back.
            const Vector3 world = cam->ScreenToWorldPoint(screen);
            // The tolerance grows with depth: 0.002 at depth 1, but 0.5 at depth 250, where float
            // rounding in the world position weighs more.
            ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.f, screen.z));
            // The ray through the pixel passes through that world point, in front of its origin.
            const Ray ray = cam->ScreenPointToRay(screen);
            const Vector3 toPoint = world - ray.origin;
            // Splits the offset into a part along the ray and a remainder across it. Since the
            // direction has unit length, the dot product is the distance along the ray, and the
            // remainder's length is how far the ray misses the point.
            const float along = glm::dot(toPoint, ray.direction);
            EXPECT_GT(along, 0.f);
            EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.f, 1e-4f * std::max(1.f, screen.z));
            // The renderer's matrices put the point on the same pixel.
            const Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(world, 1.f);
            // Dividing by w gives -1 to 1 across the screen, which is mapped to 0 to width. Pixel
            // 432 of 540, for example, needs 0.6: (0.6 + 1) * 0.5 * 540 = 432.
            EXPECT_NEAR((clip.x / clip.w + 1.f) * 0.5f * p.width, screen.x, 0.05f);
            EXPECT_NEAR((clip.y / clip.w + 1.f) * 0.5f * p.height, screen.y, 0.05f);
            // The projection leaves the view depth in w, so it must match the z given to
            // ScreenToWorldPoint.
            EXPECT_NEAR(clip.w, screen.z, 1e-3f * screen.z);
        }
        ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.5f, 3}), {p.width * 0.25f, p.height * 0.5f, 3},
                   1e-3f);
        Destroy(cam->gameObject());
        // Destroy takes effect when a frame runs, so this camera is gone before the next pose
        // makes its own.
        Frames(1);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenSize) {
    auto cam = MakeCamera("Cam");
    // 30 degrees is half of the default 60 degree field of view.
    const float tanHalf = std::tan(glm::radians(30.f));
    for (auto [w, h] : {std::pair{540, 960}, std::pair{960, 540}, std::pair{1000, 1000}}) {
        // One camera is kept through all the sizes, so an aspect stored at creation would fail
        // from the second size on.
        Screen::SetSize(w, h);
        // The cast avoids integer division, which would turn 540 / 960 into 0.
        EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(w) / h);
        EXPECT_EQ(cam->pixelWidth(), w);
        EXPECT_EQ(cam->pixelHeight(), h);
        // The top-right corner of the frustum at depth 10 is the top-right pixel.
        const Vector3 corner{10 * tanHalf * w / h, 10 * tanHalf, 10};
        ExpectNear(cam->WorldToScreenPoint(corner), {static_cast<float>(w), static_cast<float>(h), 10},
                   1e-2f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCameraOnAnActiveObject) {
    Ref<Camera> first, second, unmarked;
    LoadScene([&](Scene&) {
        // The unmarked camera is made first, so choosing by order alone would pick the wrong one.
        // The other two keep the default, which is marked.
        unmarked = MakeCamera("Overlay");
        unmarked->isMain = false;
        first = MakeCamera("First");
        second = MakeCamera("Second");
    });
    EXPECT_EQ(Camera::main(), first);
    // The unmarked camera still counts here; the mark matters only for main().
    EXPECT_EQ(Camera::allCameras().size(), 3u);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_FALSE(Camera::main());
    // With no main camera the returned reference is empty, and using it throws instead of reading
    // through a null pointer.
    EXPECT_THROW(Camera::main()->fieldOfView(), MissingReferenceError);
    // Re-enabled cameras join at the end of the order.
    first->gameObject().SetActive(true);
    // The order of these two calls matters: `first` comes back before `second` and so is ahead of
    // it again.
    second->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, RefusesBadSettingsAndPoints) {
    auto cam = MakeCamera("Cam");
    // At 0 the view has no extent, and at 180 the tangent of the half angle has no finite value.
    // NaN needs its own case because comparisons with it are false, so a plain range test can let
    // it through.
    for (float fov : {0.f, -10.f, 180.f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(cam->SetFieldOfView(fov), std::invalid_argument) << fov;
    // A refused value leaves the earlier setting in place.
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.f);
    EXPECT_THROW(cam->SetNearClipPlane(0.f), std::invalid_argument);
    EXPECT_THROW(cam->SetFarClipPlane(std::numeric_limits<float>::infinity()), std::invalid_argument);
    // Each setter judges its own value only, so near may pass far for a while as both are being
    // changed. The pair is checked when the projection matrix is asked for.
    cam->SetNearClipPlane(50.f);
    cam->SetFarClipPlane(10.f);
    EXPECT_THROW(cam->projectionMatrix(), std::invalid_argument);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(cam->WorldToScreenPoint({nan, 0, 1}), std::invalid_argument);
    EXPECT_THROW(cam->ScreenPointToRay({0, nan, 0}), std::invalid_argument);
}

}  // namespace
