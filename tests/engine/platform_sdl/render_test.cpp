#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gizmos.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitive_meshes.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "stage_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace stage_test;
using engine::GameObject;

// A gizmo line across the stage in front of the dancer.
class DrawsALine final : public engine::Component {
protected:
    // Sets the shared gizmo colour before the call, since DrawLine takes no colour of its own.
    // Magenta is easy to tell from the sky and the dark panel when pixels are searched for it.
    void Update() override {
        engine::Gizmos::color = engine::Color(1, 0, 1, 1);
        engine::Gizmos::DrawLine({-1.5f, 1.f, -3.f}, {1.5f, 1.f, -3.f});
    }
};
using engine::Vector2;
using engine::Vector3;

// Looks the markers up through the HUD's transform, which has to find them while they are inactive
// too, as tests hide them and then show them again. Tests that sample props hide them first,
// because markers are drawn over the scene.
void ShowMarkers(bool on) {
    GameObject::Find("HUD")->transform().Find("Markers")->gameObject().SetActive(on);
}

// Bounds are cut to whole pixels and the upper ones are left out, so a rectangle from 10 to 12
// covers columns 10 and 11. The image must have the size of the screen the rectangle was laid out
// for, or the wrong area is counted.
int CountPixels(const engine::gl::RgbaImage& image, const engine::Rect& r, auto&& predicate) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
            n += predicate(image.At(x, y));
    return n;
}

// The high threshold leaves out glyph edges that are blended with what lies behind them.
bool White(const Pixel& p) {
    return p[0] > 235 && p[1] > 235 && p[2] > 235;
}

// The rectangle follows the current screen size, so read it after the run whose frames it is
// compared with. The path starts below the HUD, and the object must have a RectTransform.
engine::Rect ScreenRect(const char* path) {
    return GameObject::Find("HUD")
        ->transform()
        .Find(path)
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->screenRect();
}

// Three offscreen window frames at a fixed step, each read back; `afterFirst` runs once
// the first one is read, to change something the next frames must show.
std::vector<engine::gl::RgbaImage> ThreeWindowFrames(engine::Engine& engine, engine::WindowRunOptions run,
                                                     const std::function<void()>& afterFirst) {
    // The options are a copy, so these settings override the caller's without changing them.
    run.frames = 3;
    run.fixedDt = 1.0 / 60.0;
    std::vector<engine::gl::RgbaImage> frames;
    run.afterFrame = [&](engine::GlRenderServer& server) {
        frames.push_back(server.ReadFrame());
        // The first frame is stored before the callback runs, so frame 0 shows the old state and a
        // change can appear from frame 1 on.
        if (frames.size() == 1) afterFirst();
    };
    engine::RunWindowed(engine, run);
    return frames;
}

TEST_P(StageTest, DrawsTheSceneWhereTheMainCameraProjectsItUnderItsSky) {
    ShowMarkers(false);
    const engine::gl::RgbaImage frame = Render();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    auto camera = engine::Camera::main();
    // The point is 5 pixels from the left and 5 below the top of a 960-pixel-high frame, where
    // only sky is visible.
    EXPECT_LE(Distance(frame.At(5, 955), Rgb(camera->backgroundColor)), 1);

    // Packs red, green and blue into one number so the set can count distinct colours: (255, 128,
    // 0) becomes 0xFF8000. Alpha is left out.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4)
        colours.insert(frame.pixels[i] << 16 | frame.pixels[i + 1] << 8 | frame.pixels[i + 2]);
    EXPECT_GT(colours.size(), 500u) << "shading should give many tones";

    // Lit, but each prop keeps its own hue at the point the camera projects its centre to.
    const Pixel cube = At(frame, ScreenOf("RedCube"));
    EXPECT_GT(cube[0], 120);
    // Shading changes brightness, so hue is tested by comparing channels with each other. Red must
    // outweigh green and blue together, which a grey or white pixel can't satisfy.
    EXPECT_GT(cube[0], cube[1] + cube[2]) << "red cube";
    const Pixel ball = At(frame, ScreenOf("GreenBall"));
    EXPECT_GT(ball[1], ball[0] + 60) << "teal ball";
    EXPECT_GT(ball[2], ball[0] + 60) << "teal ball";
    const Pixel shirt = At(frame, ScreenOf("Body"));
    EXPECT_GT(shirt[0], shirt[2] + 80) << "yellow shirt";
    EXPECT_GT(shirt[1], shirt[2] + 60) << "yellow shirt";
}

// The first pixel right of `from` along its row that is not teal: just past the edge of
// the teal ball, where its outline is.
engine::Vector2 PastTeal(const engine::gl::RgbaImage& image, Vector2 from) {
    // Teal means green and blue both more than 60 above red: (40, 150, 140) passes, (40, 90, 140)
    // does not. The walk stops 4 pixels before the right border, which leaves room for callers
    // that read up to 2 pixels further.
    auto teal = [](const Pixel& p) { return p[1] > p[0] + 60 && p[2] > p[0] + 60; };
    while (from.x < static_cast<float>(image.width - 4) && teal(At(image, from))) from.x += 1;
    return from;
}

TEST_P(StageTest, APropHasADarkOutlineAndOneAFewPixelsAcrossHasNone) {
    ShowMarkers(false);
    auto ball = GameObject::Find("GreenBall");
    const engine::gl::RgbaImage large = Render();
    const Pixel rim = At(large, PastTeal(large, ScreenOf("GreenBall")));
    EXPECT_LT(std::max({rim[0], rim[1], rim[2]}), 80) << "a dark rim past the ball's edge";

    // About 20 pixels across: past its edge is what lies behind it.
    ball->transform().SetLocalScale(engine::Vector3(0.12f));
    const engine::gl::RgbaImage small = Render();
    const Vector2 edge = PastTeal(small, ScreenOf("GreenBall"));
    // The edge was measured with the ball in place. The same coordinates are then read from a
    // frame without it, which gives the true background to compare with.
    ball->SetActive(false);
    const engine::gl::RgbaImage without = Render();
    for (float i : {0.f, 1.f, 2.f})
        EXPECT_LE(Distance(At(small, edge + Vector2(i, 0)), At(without, edge + Vector2(i, 0))), 12)
            << "no outline " << i << " pixels past the small ball";
}

// Renders the scene without and with markers, then predicts each marked pixel from the bare one.
// The sample point is computed once for both pictures, so the limb has to be at the same place in
// each.
TEST_P(StageTest, TranslucentMarkersBlendTheirColourOverTheLimbTheyStandFor) {
    ShowMarkers(false);
    const engine::gl::RgbaImage bare = Render();
    ShowMarkers(true);
    const engine::gl::RgbaImage marked = Render();
    // For the docs: ORBDANCE_SCREENSHOT_DIR=docs/screenshots keeps the picture. Only the
    // desktop context's: the ES one differs by a few pixels, and the whole suite would
    // otherwise leave whichever ran last.
    const char* dir = GetParam() ? nullptr : std::getenv("ORBDANCE_SCREENSHOT_DIR");
    if (dir) engine::gl::WritePng(std::filesystem::path(dir) / "stage.png", marked);
    for (auto [marker, limb] : {std::pair{"MarkerHandLeft", "HandLeft"},
                                {"MarkerHandRight", "HandRight"},
                                {"MarkerFootLeft", "FootLeft"},
                                {"MarkerFootRight", "FootRight"}}) {
        SCOPED_TRACE(marker);
        const engine::Color c = GameObject::Find(marker)->GetComponent<engine::Graphic>()->color();
        const Vector2 at = ScreenOf(limb);
        const Pixel under = At(bare, at);
        Pixel expected{};
        for (int i = 0; i < 3; ++i) {
            const float channel = i == 0 ? c.r : i == 1 ? c.g : c.b;
            // Ordinary alpha blending: with a channel of 1, an alpha of 0.5 and 100 underneath,
            // 127.5 + 50 rounds to 178.
            expected[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
                std::lround(channel * 255.f * c.a + under[static_cast<std::size_t>(i)] * (1 - c.a)));
        }
        EXPECT_LE(Distance(At(marked, at), expected), 3);
        // The first check alone would pass for a fully transparent marker, whose expected colour
        // equals the limb's.
        EXPECT_GT(Distance(At(marked, at), under), 20) << "the marker must show over the limb";
    }
}

TEST_P(StageTest, TextsAreDrawnWithTheFontAndAMissingFontIsOneErrorWhileTheRestIsDrawn) {
    const engine::gl::RgbaImage withFont = Render();
    const engine::Rect title = ScreenRect("Title");
    EXPECT_GT(CountPixels(withFont, title, White), 800);
    // Starting from no errors, the ones counted below must come from the render with the missing
    // font.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);

    const engine::gl::RgbaImage noFont = Render(2, "/nonexistent/font.ttf");
    EXPECT_EQ(CountPixels(noFont, title, White), 0);
    // Exactly one, so the failure is reported once and not again for each text or frame.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "texts are not drawn"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "/nonexistent/font.ttf"), 1);
    const Pixel cube = At(noFont, ScreenOf("RedCube"));
    EXPECT_GT(cube[0], cube[1] + cube[2]);
}

TEST_P(StageTest, ParticlesAreCameraFacingQuadsInTheirColour) {
    auto emitter = GameObject::Create("Confetti");
    emitter->transform().SetPosition({0.f, 1.2f, -5.f});
    auto ps = emitter->AddComponent<engine::ParticleSystem>();
    // These settings leave one motionless particle at the emitter: nothing is emitted by itself,
    // the speed is 0 and the lifetime outlasts the render. They are set before Emit because a
    // particle takes its start values when it is emitted.
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startSize = 0.3f;
    ps->main.startLifetime = 10;
    ps->main.startColor = engine::Color(1, 0, 1, 1);
    ps->shape.enabled = false;
    ps->emission.rateOverTime = 0;
    ps->Emit(1);
    ShowMarkers(false);
    const engine::gl::RgbaImage frame = Render();
    // The quad is the particle's size across and faces the camera, whichever way it turns.
    auto camera = engine::Camera::main();
    // The argument is a fraction of the particle's size, so the quad's edge is at 0.5. At 0.45 the
    // point is 0.135 from the centre, inside the half size of 0.15, and at 0.6 it is 0.18 away,
    // outside. Stepping along the camera's right vector keeps the distance undistorted when the
    // camera is turned.
    auto screen = [&](float across) {
        const engine::Vector3 p =
            emitter->transform().position() + camera->transform().right() * (0.3f * across);
        const engine::Vector3 s = camera->WorldToScreenPoint(p);
        return Vector2(s.x, s.y);
    };
    const Pixel magenta{255, 0, 255, 255};
    // A tolerance this tight means that the particle shows its own colour, without shading.
    EXPECT_LE(Distance(At(frame, screen(0)), magenta), 2);
    EXPECT_LE(Distance(At(frame, screen(0.45f)), magenta), 2);
    EXPECT_LE(Distance(At(frame, screen(-0.45f)), magenta), 2);
    EXPECT_GT(Distance(At(frame, screen(0.6f)), magenta), 40);
    EXPECT_GT(Distance(At(frame, screen(-0.6f)), magenta), 40);
}

// Handing the frame to the rasteriser in pieces changes when it draws, never what: the
// frame drawn in one piece, in pieces after every draw and as the server chooses (on for
// Mesa's software rasterisers) are the same to the byte, markers, outlines and particles too.
// The hull faces picked on the CPU are those that can show: the picture is the one whole
// hulls give, for parts the bounds alone misjudge (capsules squashed along their axis, whose
// caps are tighter than their box says; small cylinders, whose coarse copy smooths the cap's
// crease away) and from an eye inside a part.
TEST_P(StageTest, PickedHullFacesDrawWhatWholeHullsDraw) {
    ShowMarkers(false);
    // Turns the part about all three axes by unequal amounts, so that it is seen from slanted
    // sides: a turn of 40 gives angles of 40, 68 and 24 degrees.
    auto part = [](const char* name, engine::PrimitiveType type, Vector3 position, Vector3 scale,
                   float turn) {
        auto g = GameObject::Create(name);
        g->transform().SetPosition(position);
        g->transform().SetRotation(engine::QuaternionFromEuler({turn, turn * 1.7f, turn * 0.6f}));
        g->transform().SetLocalScale(scale);
        auto r = g->AddComponent<engine::MeshRenderer>(engine::PrimitiveMeshes::Get(type));
        r->material()->color = engine::Color(0.9f, 0.5f, 0.2f, 1);
    };
    for (int i = 0; i < 4; ++i) {
        part("Squat", engine::PrimitiveType::Capsule, {-1.2f + 0.8f * i, 3.3f, -3.f}, {0.9f, 0.4f, 0.9f},
             40.f * i);
        // Places two columns on each side and none in the middle: x is -1.6, -0.8, 0.8 and 1.6 for
        // i from 0 to 3, at heights 1 and 1.5. Each cylinder gets a different turn.
        for (int row = 0; row < 2; ++row)
            part("Small", engine::PrimitiveType::Cylinder,
                 {(i < 2 ? -1.6f : 0.8f) + 0.8f * (i % 2), 1.f + 0.5f * row, -2.f}, {0.28f, 0.14f, 0.28f},
                 35.f * i + 50.f * row + 10);
    }
    auto render = [&](bool pick) {
        return RenderWith([&](engine::WindowRunOptions& run) { run.pickHullFaces = pick; });
    };
    // Counts pixels whose red, green or blue differ at all; comparing 3 of the 4 bytes leaves
    // alpha out.
    auto differing = [](const engine::gl::RgbaImage& a, const engine::gl::RgbaImage& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 4)
            n += std::memcmp(&a.pixels[i], &b.pixels[i], 3) != 0;
        return n;
    };
    const engine::gl::RgbaImage picked = render(true);
    const engine::gl::RgbaImage whole = render(false);
    // Must come before the comparison, which walks both images by the size of the first.
    ASSERT_EQ(picked.pixels.size(), whole.pixels.size());
    EXPECT_EQ(differing(picked, whole), 0) << "squashed capsules and small cylinders";

    // The eye inside the green ball, near its surface.
    auto eye = GameObject::Find("CM vcam1");
    eye->transform().SetPosition(GameObject::Find("GreenBall")->transform().position() +
                                 Vector3(0, 0, -0.12f));
    const engine::gl::RgbaImage insidePicked = render(true);
    const engine::gl::RgbaImage insideWhole = render(false);
    EXPECT_EQ(differing(insidePicked, insideWhole), 0) << "from inside a part";
    // Guards the check above: had the camera stayed where it was, the two inside pictures would
    // match without testing anything new.
    EXPECT_GT(differing(insideWhole, whole), 100000) << "the eye moved";
}

// Renders one scene three times and changes nothing but the hand-over setting. The particles are
// emitted once, before the first run, and have no speed. Three runs of two frames take 0.1 s of
// their 10 s lifetime, so all three pictures show the same ones.
TEST_P(StageTest, AFrameHandedOverInPiecesIsTheFrameDrawnInOne) {
    auto emitter = GameObject::Create("Confetti");
    emitter->transform().SetPosition({0.f, 1.2f, -5.f});
    auto ps = emitter->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 10;
    ps->emission.rateOverTime = 0;
    ps->Emit(20);
    std::string renderer;
    // Returns the last frame, as each callback overwrites the one before. inUse receives the value
    // the server really worked with, which shows whether the request was honoured or, for an empty
    // one, what the server picked.
    auto render = [&](std::optional<int> handOver, int& inUse) {
        engine::WindowRunOptions run = OffscreenRun();
        run.frames = 2;
        run.fixedDt = 1.0 / 60.0;
        run.handOverTriangles = handOver;
        engine::gl::RgbaImage last;
        run.afterFrame = [&](engine::GlRenderServer& server) {
            last = server.ReadFrame();
            inUse = server.handOverTriangles();
            renderer = server.description();
        };
        engine::RunWindowed(engine_, run);
        return last;
    };
    int inUse = -1;
    const engine::gl::RgbaImage whole = render(0, inUse);
    EXPECT_EQ(inUse, 0);
    const engine::gl::RgbaImage everyDraw = render(1, inUse);
    EXPECT_EQ(inUse, 1);
    int chosen = -1;
    const engine::gl::RgbaImage serversChoice = render(std::nullopt, chosen);
    ASSERT_EQ(whole.pixels.size(), everyDraw.pixels.size());
    EXPECT_TRUE(whole.pixels == everyDraw.pixels);
    EXPECT_TRUE(whole.pixels == serversChoice.pixels);
    // The server's own choice is tested only on this software rasteriser, since other renderers
    // may rightly choose differently.
    if (renderer.find("llvmpipe") != std::string::npos) {
        EXPECT_GT(chosen, 0) << renderer;
    }
}

TEST_P(StageTest, AScreenshotRunStepsAFixedTimeAndWritesTheFrameAtTheGivenTime) {
    // Each context writes a file of its own, so the two runs don't overwrite each other when they
    // go in parallel.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        (GetParam() ? "orbdance-window-shot-gles.png" : "orbdance-window-shot.png");
    // Removes a picture left by an earlier run, which could otherwise pass for this one's output.
    std::filesystem::remove(file);
    engine::WindowRunOptions run = OffscreenRun();
    run.window.width = 270;
    run.window.height = 480;
    run.screenshot = file;
    run.screenshotAt = 0.5;
    const engine::WindowRunResult result = engine::RunWindowed(engine_, run);
    // Half a second in 30 frames means a step of 1/60 s, however long the frames really took to
    // draw.
    EXPECT_EQ(result.frames, 30);
    EXPECT_NEAR(engine_.time().unscaledTime, 0.5, 1e-6);

    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so a pixel is 4 bytes
    // wide.
    unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    // PNG rows start at the top, so the first pixel is the top left one. Finding sky there shows
    // that the picture was not saved upside down.
    const Pixel topLeft{png[0], png[1], png[2], png[3]};
    EXPECT_LE(Distance(topLeft, Rgb(engine::Camera::main()->backgroundColor)), 1);
    stbi_image_free(png);
    std::filesystem::remove(file);
}

TEST_P(StageTest, F1FromTheWindowTogglesTheDebugOverlayPanelAndItsGizmos) {
    GameObject::Create("Sketch")->AddComponent<DrawsALine>();
    ShowMarkers(false);
    const auto frames = ThreeWindowFrames(engine_, OffscreenRun(), [] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F1;
        SDL_PushEvent(&key);
    });
    ASSERT_EQ(frames.size(), 3u);
    // The panel is a dark translucent box at the bottom left; the top left, where a HUD
    // keeps its buttons, stays as it was (sky).
    const Pixel before = frames[0].At(20, 20), after = frames[1].At(20, 20);
    EXPECT_LT(after[0] + after[1] + after[2], (before[0] + before[1] + before[2]) * 2 / 3);
    EXPECT_LE(Distance(frames[1].At(20, 940), Rgb(engine::Camera::main()->backgroundColor)), 1);

    auto lineNear = [&](const engine::gl::RgbaImage& image) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({0.5f, 1.f, -3.f});
        int hits = 0;
        for (int dy = -2; dy <= 2; ++dy)
            hits += Distance(image.At(static_cast<int>(s.x), static_cast<int>(s.y) + dy),
                             {255, 0, 255, 255}) < 10;
        return hits;
    };
    EXPECT_EQ(lineNear(frames[0]), 0);
    EXPECT_GE(lineNear(frames[2]), 1);
}

TEST_P(StageTest, AResizedWindowDrawsAtItsNewSizeAndTheScreenFollows) {
    const auto frames = ThreeWindowFrames(engine_, OffscreenRun(),
                                          [] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 360, 640); });
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].width, 540);
    EXPECT_EQ(frames[2].width, 360);
    EXPECT_EQ(frames[2].height, 640);
    EXPECT_EQ(engine_.screenWidth, 360);
    // The HUD scales with it: the title stays centred at the top.
    const engine::Rect title = ScreenRect("Title");
    // Half of the new width of 360 is 180. A title still laid out for the old width would be
    // centred at 270.
    EXPECT_NEAR(title.center().x, 180, 1);
    EXPECT_GT(title.yMin(), 560);
}

// Bool supplies false and true, and true selects the ES context.
INSTANTIATE_TEST_SUITE_P(Contexts, StageTest, testing::Bool(), ContextName);

}  // namespace
