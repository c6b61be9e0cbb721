#include "support/window_session.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/camera/camera_system.h"
#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/input_script_feeder.h"
#include "engine/render/render_world.h"
#include "engine/ui/ui_drawing.h"
#include "game/game_content_types.h"

namespace orbdance_bench {

WindowSession::~WindowSession() {
    if (!engine) return;
    engine->input().SetFeeder(nullptr);
    engine->GetSystem<engine::RenderWorld>().DetachServer();
    engine.reset();
    window.reset();
}

void WindowSession::Frame(double dt, bool draw) {
    engine->GetSystem<engine::RenderWorld>().SetDrawing(draw);
    engine->Step(dt);
    if (draw) {
        server->Finish();
        window->Swap();
    }
}

std::unique_ptr<WindowSession> StartWindowSession(const std::string& sceneName,
                                                  const std::string& inputScript, bool gles,
                                                  std::string& error) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto contentDir = engine::content::DefaultContentDirectory();
    auto session = std::make_unique<WindowSession>();
    session->project = engine::content::LoadContentProject(contentDir);
    const auto& project = session->project;
    const auto scene = engine::content::FindScene(project, sceneName);
    if (!scene) {
        error = "no " + sceneName + " scene in the content";
        return nullptr;
    }
    if (!inputScript.empty())
        session->script = engine::InputScript::LoadFile(contentDir / "input_scripts" / inputScript);

    engine::SdlWindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    options.gles = gles;
    session->window = std::make_unique<engine::SdlWindow>(options);
    session->engine = std::make_unique<engine::Engine>();
    engine::Engine& engine = *session->engine;
    engine::LayerNames::Assign(project.settings.layerNames);
    engine::Random::InitState(7);
    // Kept in memory only: nothing here saves them.
    engine.SetPreferences(std::make_unique<engine::Preferences>(std::filesystem::temp_directory_path() /
                                                                "orbdance_window_bench_prefs.json"));
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    engine.GetSystem<engine::CameraSystem>().defaultBlendTime = project.settings.defaultBlendTime;
    engine.SetBuildList(engine::content::MakeBuildList(project));
    engine.LoadSceneNow(*scene);
    auto& world = engine.GetSystem<engine::RenderWorld>();
    engine::GlRenderServerOptions serverOptions;
    serverOptions.dialect = session->window->dialect();
    session->server =
        &world.AttachServer<engine::GlRenderServer>(engine::SdlWindow::procLoader(), serverOptions);
    engine::UIDrawing::Install(engine);
    engine::DebugOverlay::Install(engine);
    if (session->script) engine.input().SetFeeder(engine::MakeScriptFeeder(engine, *session->script));
    return session;
}

}  // namespace orbdance_bench
