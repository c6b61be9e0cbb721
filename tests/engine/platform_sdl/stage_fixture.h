#pragma once
// A small stage scene (floor, props, a stand-in dancer built from primitives, a HUD with
// translucent markers) rendered through the real window driver on SDL's offscreen driver,
// which needs no display. Every test runs on desktop OpenGL 3.3 core and on OpenGL ES 3.0 (the
// parameter). If no OpenGL context can be made the tests fail with SDL's reason.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/camera/camera_content_types.h"
#include "engine/content/content_project.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/window_driver.h"
#include "engine/render/camera.h"
#include "engine/render/render_content_types.h"
#include "engine/render_gl/gl_render_server.h"
#include "engine/ui/ui_content_types.h"
#include "support/engine_fixture.h"
#include "support/test_paths.h"

namespace stage_test {

// Keeps a UI object over a world object, as the game's sprite-orb markers do.
class OverTarget final : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

protected:
    void Update() override {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(target->transform().position());
        transform().SetPosition({s.x, s.y, 0.f});
    }
};

inline std::string StageContent() {
    return std::string(testing_support::SourceDir()) + "/tests/engine/platform_sdl/stage_content";
}

// true: OpenGL ES 3.0; false: desktop OpenGL 3.3 core.
class StageTest : public testing_support::EngineTest, public testing::WithParamInterface<bool> {
protected:
    StageTest() {
        engine::RegisterRenderContentTypes();
        engine::RegisterCameraContentTypes();
        engine::RegisterUiContentTypes();
        auto project = engine::content::LoadContentProject(StageContent());
        engine_.SetBuildList(engine::content::MakeBuildList(project));
        engine_.LoadSceneNow(0);
        for (auto [marker, target] : {std::pair{"MarkerHandLeft", "HandLeft"},
                                      {"MarkerHandRight", "HandRight"},
                                      {"MarkerFootLeft", "FootLeft"},
                                      {"MarkerFootRight", "FootRight"}}) {
            auto follower = engine::GameObject::Find(marker)->AddComponent<OverTarget>();
            follower->target = engine::GameObject::Find(target);
        }
    }

    // An offscreen 540x960 window on the context under test.
    engine::WindowRunOptions OffscreenRun() const {
        engine::WindowRunOptions run;
        run.window.offscreen = true;
        run.window.gles = GetParam();
        return run;
    }

    // Runs `frames` frames in a 540x960 offscreen window and returns the last picture.
    engine::gl::RgbaImage Render(int frames = 2, std::optional<std::filesystem::path> font = std::nullopt) {
        return RenderWith([&](engine::WindowRunOptions& run) {
            run.frames = frames;
            run.font = std::move(font);
        });
    }
    // Two frames, as `adjust` leaves the run's options, and the last picture.
    engine::gl::RgbaImage RenderWith(const std::function<void(engine::WindowRunOptions&)>& adjust) {
        engine::WindowRunOptions run = OffscreenRun();
        run.frames = 2;
        run.fixedDt = 1.0 / 60.0;
        adjust(run);
        engine::gl::RgbaImage last;
        run.afterFrame = [&](engine::GlRenderServer& server) { last = server.ReadFrame(); };
        engine::RunWindowed(engine_, run);
        return last;
    }

    // Where a world object's centre is on screen now (pixels from the bottom-left).
    static engine::Vector2 ScreenOf(const char* object) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(
            engine::GameObject::Find(object)->transform().position());
        return {s.x, s.y};
    }
};

using Pixel = std::array<std::uint8_t, 4>;

inline Pixel At(const engine::gl::RgbaImage& image, engine::Vector2 p) {
    return image.At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

inline int Distance(const Pixel& a, const Pixel& b) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

inline Pixel Rgb(const engine::Color& c) {
    auto u = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {u(c.r), u(c.g), u(c.b), 255};
}

inline std::string ContextName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Gles" : "Gl";
}

}  // namespace stage_test
