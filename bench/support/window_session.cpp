/*
 * Builds a session in a fixed order (content, window, engine, scene, render server, overlays,
 * input) and takes it apart with the engine going before the window. The session owns the project,
 * window, engine and script; the server pointer comes from the engine's RenderWorld and is not
 * freed here. Callers then drive the session one Frame at a time.
 */
#include "support/window_session.h"

#include <memory>
#include <string>

#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/log.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/input_script_feeder.h"
#include "engine/render/render_world.h"
#include "engine/ui/ui_drawing.h"
#include "game/game_content_types.h"
#include "support/level_engine.h"

namespace orbdance_bench {

WindowSession::~WindowSession() {
    // Null when StartWindowSession gave up on an unknown scene, as the session exists before its
    // engine does.
    if (!engine) return;
    engine->input().SetFeeder(nullptr);
    // Detached while the window that the server was set up from still exists.
    engine->GetSystem<engine::RenderWorld>().DetachServer();
    engine.reset();
    window.reset();
}

void WindowSession::Frame(double dt, bool draw) {
    engine->GetSystem<engine::RenderWorld>().SetDrawing(draw);
    engine->Step(dt);
    // Finish waits for the frame's drawing, so its cost falls in this frame and not in a later
    // one.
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
    // The script stays unset for an empty name, and then no feeder is installed below.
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
    PrepareLevelEngine(engine, project, "orbdance_window_bench_prefs.json");
    engine.LoadSceneNow(*scene);
    auto& world = engine.GetSystem<engine::RenderWorld>();
    // The server can only be attached once the window exists, since the window supplies its
    // dialect.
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
