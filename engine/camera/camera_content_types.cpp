/*
 * Describes the camera components to the content system by name, so that content files can set
 * their properties. The blend style's value names come first, then the virtual camera, its noise
 * and the brain, whose default style uses that enum. The strings are the names content sees, so
 * renaming one affects the files that use it.
 */
#include "engine/camera/camera_content_types.h"

#include <mutex>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/component_schema.h"

namespace engine {

void RegisterCameraContentTypes() {
    // Repeated calls do nothing, also from several threads. If a registration throws, the next
    // call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        using content::Register;
        content::RegisterEnum<CameraBlendStyle>("CameraBlendStyle",
                                                {{"Cut", CameraBlendStyle::Cut},
                                                 {"EaseInOut", CameraBlendStyle::EaseInOut},
                                                 {"EaseIn", CameraBlendStyle::EaseIn},
                                                 {"EaseOut", CameraBlendStyle::EaseOut},
                                                 {"Linear", CameraBlendStyle::Linear}});
        // Priority is written through SetPriority rather than straight to a member. The lens
        // values sit inside the nested `lens` struct, so small lambdas reach them.
        Register<VirtualCamera>("VirtualCamera")
            .Property<int>("priority", &VirtualCamera::priority, &VirtualCamera::SetPriority)
            .Property<float>(
                "fieldOfView", [](const VirtualCamera& v) { return v.lens.fieldOfView; },
                [](VirtualCamera& v, float f) { v.lens.fieldOfView = f; })
            .Property<float>(
                "nearClipPlane", [](const VirtualCamera& v) { return v.lens.nearClipPlane; },
                [](VirtualCamera& v, float f) { v.lens.nearClipPlane = f; })
            .Property<float>(
                "farClipPlane", [](const VirtualCamera& v) { return v.lens.farClipPlane; },
                [](VirtualCamera& v, float f) { v.lens.farClipPlane = f; });
        // These are public members bound directly. The running noise time is not among them, so
        // content sets how the shake looks but not where it starts.
        Register<CameraNoise>("CameraNoise")
            .Field("amplitudeGain", &CameraNoise::amplitudeGain)
            .Field("frequencyGain", &CameraNoise::frequencyGain)
            .Field("positionAmplitude", &CameraNoise::positionAmplitude)
            .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
            .Field("frequency", &CameraNoise::frequency)
            .Field("seed", &CameraNoise::seed);
        Register<CameraBrain>("CameraBrain")
            .Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
            .Field("defaultBlendStyle", &CameraBrain::defaultBlendStyle)
            .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    });
}

}  // namespace engine
