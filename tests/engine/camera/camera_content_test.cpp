/*
 * Loads a small scene from JSON held in memory, runs two frames and checks the live objects. The
 * brain must have found the virtual camera and passed its pose and lens on to the main camera, and
 * the renderer must carry the mesh and colour named in the JSON.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_content_types.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_content_types.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class CameraContentTest : public testing_support::EngineTest {};

TEST_F(CameraContentTest, CamerasAndRenderersLoadFromContent) {
    // Both registrations come before the load, because the loader turns the "type" strings of the
    // JSON into components through them.
    RegisterRenderContentTypes();
    RegisterCameraContentTypes();
    content::MemoryContentFiles files;
    files.Set("scenes/s.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": "#112233"}},
                                             {"type": "CameraBrain", "fields": {"defaultBlendTime": 0.5, "defaultBlendStyle": "Linear"}}]},
      {"name": "CM vcam1", "transform": {"position": [0, 2, -10]},
       "components": [{"type": "VirtualCamera", "fields": {"priority": 3, "fieldOfView": 40}},
                      {"type": "CameraNoise", "fields": {"amplitudeGain": 0}}]},
      {"name": "Ball", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [1, 0, 0, 1]}}]}]})");
    // The lambda holds files by reference and runs when the scene is loaded, so files has to
    // outlive LoadSceneNow.
    engine_.SetBuildList({{"s", [&](Scene&) { content::SceneLoader(files).LoadScene("scenes/s.json"); }}});
    engine_.LoadSceneNow(0);
    Frames(2);
    auto cam = GameObject::Find("Main Camera");
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->GetComponent<CameraBrain>()->liveCamera() ==
                GameObject::Find("CM vcam1")->GetComponent<VirtualCamera>());
    // The JSON gives the Camera a field of view of 50 and the virtual camera 40. Reading 50 here
    // would mean that the brain had not driven the camera.
    EXPECT_FLOAT_EQ(cam->GetComponent<Camera>()->fieldOfView(), 40.f);  // the live camera's lens
    // The pose is exact despite the blend time of 0.5, since the first camera a brain shows is a
    // cut, and an amplitude gain of 0 adds no shake.
    EXPECT_EQ(cam->transform().position(), Vector3(0, 2, -10));
    auto ball = GameObject::Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->mesh, PrimitiveMeshes::Get(PrimitiveType::Sphere));
    EXPECT_EQ(ball->material()->color, Color(1, 0, 0, 1));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
