#pragma once
// A main camera with a brain, and virtual cameras made in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

namespace camera_testing {

using namespace engine;

class CameraFixture : public testing_support::EngineTest {
protected:
    CameraFixture() {
        LoadScene([this](Scene&) {
            auto go = GameObject::Create("Main Camera");
            camera = go->AddComponent<Camera>();
            brain = go->AddComponent<CameraBrain>();
        });
    }

    Ref<VirtualCamera> MakeVcam(const std::string& name, int priority, Vector3 position = {}, float yaw = 0.f,
                                float fov = 60.f) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles({0, yaw, 0});
        auto v = go->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        v->lens.fieldOfView = fov;
        return v;
    }

    // Destroys every active virtual camera, and lets the brain see that none is left.
    void ClearCameras() {
        for (auto& cam : CameraSystem::Current().activeCameras()) Destroy(cam->gameObject());
        Frames(2);
        ASSERT_FALSE(brain->liveCamera());
    }

    Vector3 cameraPosition() const { return camera->transform().position(); }
    Quaternion cameraRotation() const { return camera->transform().rotation(); }
    // Angle in degrees between the main camera's rotation and another.
    float AngleTo(const Quaternion& q) const {
        const float d = std::min(1.f, std::abs(glm::dot(cameraRotation(), glm::normalize(q))));
        return glm::degrees(2.f * std::acos(d));
    }

    Ref<Camera> camera;
    Ref<CameraBrain> brain;
};

using testing_support::ExpectNear;

// Same rotation up to float rounding (q and -q are the same rotation).
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_GT(std::abs(glm::dot(actual, expected)), 1.f - 1e-6f);
}

}  // namespace camera_testing
