/*
 * Takes one run of the game from parsed options to a process exit code. Prepare fills an AppRun
 * step by step, and a step that fails there returns a code that ends the run before its first
 * frame. RunApplication then hands the engine to the windowed or the headless driver, and Finish
 * closes the outputs and writes what the options asked for. Stop requests meet in one flag of the
 * AppRun, which a Render hook sets and the drivers are given to watch. The windowed end callback
 * shares ownership of the AppRun, so the run's state lasts as long as that callback does.
 */
#include "app/application.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/autoplay_bot.h"
#include "app/content_watcher.h"
#include "app/stats_writer.h"
#include "app/validate_command.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera_system.h"
#include "engine/content/content_project.h"
#include "engine/core/engine.h"
#include "engine/core/file_write.h"
#include "engine/core/frame_phase.h"
#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/layer_names.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/data_directory_lock.h"
#include "engine/platform/headless_driver.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/scene_dump.h"
#include "engine/platform/sdk/jsonl_analytics_backend.h"
#include "engine/platform/sdl/window_driver.h"
#include "game/game_content_types.h"

namespace app {

namespace {

// Returns the code as well as printing, so a caller can end with "return Fail(...)". Exit code 2
// covers set-up errors and output files; unsaved progress has its own code 1 in Finish.
int Fail(const std::string& why) {
    std::fprintf(stderr, "orbdance: %s\n", why.c_str());
    return 2;
}

// "cannot write FILE: why", exit code 2.
int FailWrite(const std::filesystem::path& file, const std::string& why) {
    return Fail("cannot write " + file.string() + (why.empty() ? "" : ": " + why));
}

// The problem, or "" when the whole document is in place.
std::string WriteJson(const std::filesystem::path& file, const nlohmann::ordered_json& json) {
    // An absent problem becomes the empty string, which is what the callers in Finish test with
    // why.empty().
    return engine::WriteWholeFile(file, json.dump(2) + "\n").value_or("");
}

// The log counters are read at the moment of the call. Finish calls this after the flush and the
// dump, so warnings logged by those steps are counted too.
nlohmann::ordered_json Report(engine::Engine& engine) {
    engine::Scene& scene = engine.activeScene();
    const engine::TimeState& t = engine.time();
    return {{"frames", t.frameCount},
            {"time", t.time},
            {"unscaledTime", t.unscaledTime},
            {"timeScale", t.timeScale},
            {"scene", {{"index", scene.buildIndex()}, {"name", scene.name()}}},
            {"warnings", engine::Log::warningCount()},
            {"errors", engine::Log::errorCount()}};
}

// Everything a run holds from set-up to exit. It lives on the heap: in the browser the frames
// go on after RunApplication has returned.
struct AppRun {
    // The options are copied, because frames in the browser may still need them when the caller's
    // object is gone. The stop flag is only pointed to: it must outlive the run, and it may be
    // null.
    AppRun(const AppOptions& o, const std::atomic<bool>* s) : options(o), stop(s) {}
    const AppOptions options;
    const std::atomic<bool>* const stop;
    // RunApplication moves this into the driver's options, so it must not be read once the loop
    // has started.
    std::optional<engine::InputScript> script;
    std::filesystem::path dataDir;
    // True only while the directory can be written and this process holds its lock. The log file,
    // stored preferences and analytics all depend on it.
    bool writable = false;
    std::optional<engine::DataDirectoryLock> lock;
    // One flag for the drivers: a signal, or the demo player done with its levels.
    std::atomic<bool> halt{false};
    // Declared before the recorder, bot, stats and watcher, which are built on a reference to it.
    // Members are destroyed in reverse order, so those go first; the watcher's destructor, for
    // one, still removes its phase hook from the engine. The lock is declared earlier still and is
    // therefore released after the engine is gone.
    std::unique_ptr<engine::Engine> engine;
    std::optional<engine::InputRecorder> recorder;
    std::optional<AutoplayBot> bot;
    std::optional<StatsWriter> stats;
    std::optional<ContentWatcher> watcher;
};

// Everything up to the first frame; a code when the run must end before it.
std::optional<int> Prepare(AppRun& run) {
    const AppOptions& options = run.options;
    const std::atomic<bool>* const stop = run.stop;
    std::optional<engine::InputScript>& script = run.script;
    // Read first, so a bad script ends the run before the data directory is prepared.
    if (options.inputScript) {
        try {
            script = engine::InputScript::LoadFile(*options.inputScript);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    run.dataDir = engine::ResolveDataDirectory(options.dataDir);
    const std::filesystem::path& dataDir = run.dataDir;
    bool& writable = run.writable;
    try {
        writable = engine::PrepareDataDirectory(dataDir);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // Only one process writes a data directory; a second one plays without storing anything.
    std::optional<engine::DataDirectoryLock>& lock = run.lock;
    if (writable) {
        // The lock object stays in the AppRun, so the directory remains claimed until the run is
        // destroyed, not just during set-up.
        lock.emplace(dataDir);
        if (!lock->held()) {
            std::fprintf(stderr, "orbdance: data directory %s is in use (%s); this run stores nothing\n",
                         dataDir.string().c_str(), lock->problem().c_str());
            // Clearing this here, before the log is opened, keeps a second process from opening
            // the first one's log file; the preferences and analytics below follow the same flag.
            writable = false;
        }
    } else {
        std::fprintf(stderr, "orbdance: data directory %s is not writable; progress is kept in memory only\n",
                     dataDir.string().c_str());
    }
    if (writable) {
        try {
            engine::Log::OpenFile(dataDir / "orbdance.log");
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    // An unusable output path (a FIFO, a device, no directory) fails before the run, not after.
    for (const auto* file : {&options.report, &options.dump, &options.audioOut, &options.record,
                             &options.stats, &options.screenshot})
        if (*file)
            if (auto why = engine::OutputFileProblem(**file)) return FailWrite(**file, *why);

    // A headless screenshot also passes by this test, since it draws offscreen.
    if (!options.headless) {
        try {
            engine::RequireDisplay();
        } catch (const engine::NoDisplayError& e) {
            return Fail(e.what());
        }
    }

    RegisterGameContentTypes();
    const std::filesystem::path contentDir =
        options.contentDir ? *options.contentDir : engine::content::DefaultContentDirectory();
    if (!options.allowBrokenContent) {
        // The game would otherwise run an empty or partial scene for ever.
        engine::Log::SetStderrEnabled(false);  // the problems are printed below, once
        const auto problems = CheckContent(contentDir);
        engine::Log::SetStderrEnabled(true);
        if (!problems.empty()) {
            for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.ToString().c_str());
            engine::Log::CloseFile();
            return Fail("content in " + contentDir.string() + " has " + std::to_string(problems.size()) +
                        " problem(s); fix them, or start with --allow-broken-content");
        }
    }
    // Loaded even with --allow-broken-content. That option skips the check above, but a project
    // that cannot be loaded at all, or whose layer names are refused, still ends the run.
    engine::content::ContentProject project;
    try {
        project = engine::content::LoadContentProject(contentDir);
    } catch (const std::exception& e) {
        return Fail("content in " + contentDir.string() + " is unusable: " + e.what());
    }
    try {
        engine::LayerNames::Assign(project.settings.layerNames);
    } catch (const std::exception& e) {
        return Fail("content in " + contentDir.string() + " is unusable: project.json layers: " + e.what());
    }
    // Index 0, the first scene of the build list, is used when --scene is absent.
    int firstScene = 0;
    if (options.scene) {
        auto index = engine::content::FindScene(project, *options.scene);
        if (!index)
            return Fail("no scene '" + *options.scene + "' in the build list of " + contentDir.string());
        firstScene = *index;
    }

    // Without --seed the generator's present seed is taken and set again. It is logged below, so
    // passing the logged number as --seed starts a later run from the same seed.
    const std::uint64_t seed = options.seed ? *options.seed : engine::Random::seed();
    // Seeding comes before the engine is built and the first scene is loaded, so random numbers
    // drawn by either already follow this seed.
    engine::Random::InitState(seed);

    run.engine = std::make_unique<engine::Engine>();
    engine::Engine& engine = *run.engine;
    // The window driver replaces these with the drawable's size once the window is open.
    engine.screenWidth = options.headless ? options.screenWidth : options.windowWidth;
    engine.screenHeight = options.headless ? options.screenHeight : options.windowHeight;
    // Every generator of the process follows this one seed (engine::Random::OnSeed).
    engine::Log::Info("orbdance starting; data directory {}, random seed {} ({})", dataDir.string(), seed,
                      options.seed ? "given by --seed" : "from the clock");

    auto prefs = std::make_unique<engine::Preferences>(dataDir / "preferences.json");
    // Set before loading and before the engine takes ownership, so no code can reach these
    // preferences while they still look writable in a run that must store nothing.
    prefs->SetReadOnly(!writable);
    // The lambda holds its own copy of the path, although dataDir is a reference here, so it does
    // not depend on the AppRun's member.
    prefs->SetOnWritten([dataDir] { engine::CommitDataDirectory(dataDir); });
    const auto loaded = prefs->Load();
    if (!loaded.ok && loaded.movedAside)
        engine::Log::Warning("stored preferences were damaged ({}); kept aside as {}; starting from defaults",
                             loaded.problem, loaded.movedTo.string());
    else if (!loaded.ok)
        engine::Log::Warning("stored preferences could not be used ({}); starting from defaults",
                             loaded.problem);
    engine.SetPreferences(std::move(prefs));
    if (writable)
        engine::sdk::JsonlAnalyticsBackend::InstallInto(engine.GetSystem<engine::sdk::AnalyticsSdks>(),
                                                        dataDir / "analytics.jsonl");

    engine::Time::SetFixedDeltaTime(project.settings.physicsStep);
    engine.GetSystem<engine::CameraSystem>().defaultBlendTime = project.settings.defaultBlendTime;
    // Must precede LoadSceneNow: firstScene is an index into this list, and both come from the
    // same project.
    engine.SetBuildList(engine::content::MakeBuildList(project));
    // A headless run makes sound only when asked to write it; a window (not a screenshot) plays it.
    if ((!options.headless && !options.screenshot) || options.audioOut) {
        auto& audio = engine.GetSystem<engine::AudioSystem>();
        audio.contentDirectory = contentDir;
        engine::AudioOpenOptions open;
        // Only a headless run passes the file on. The command line refuses --audio-out without
        // --headless, so a windowed run leaves this empty.
        if (options.headless) open.wavFile = options.audioOut;
        open.muted = options.mute;
        try {
            audio.Open(open);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    // The build list, preferences, physics step and any audio are in place by now, so the scene's
    // objects start with their final settings. The recorder, bot, stats and watcher are attached
    // afterwards, to an engine that already has an active scene.
    engine.LoadSceneNow(firstScene);

    // A fixed-step run records frame numbers, which replay on the very same frames.
    std::optional<engine::InputRecorder>& recorder = run.recorder;
    if (options.record) {
        try {
            recorder.emplace(engine, *options.record,
                             options.headless || options.screenshot ? engine::InputRecorder::Clock::Frames
                                                                    : engine::InputRecorder::Clock::Seconds);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    std::optional<AutoplayBot>& bot = run.bot;
    if (options.autoplay) {
        // The bot gets the run's seed too, so the same --seed also repeats its own choices. An
        // empty level count lets it play until something else stops the run.
        bot.emplace(engine, AutoplayOptions{options.autoplayLevels, seed});
        engine.input().SetFeeder(bot->AsFeeder());
    }
    std::optional<StatsWriter>& stats = run.stats;
    if (options.stats) {
        stats.emplace(engine, *options.stats, options.statsEvery);
        // Checked at once so that a bad file ends the run before its first frame; Finish asks
        // again for failures that came later.
        if (!stats->ok()) return FailWrite(*options.stats, stats->problem());
    }
    std::optional<ContentWatcher>& watcher = run.watcher;
    if (options.watch) {
        // Keeps the build list's order, because the watcher picks a scene's file by its build
        // index.
        std::vector<std::string> sceneFiles;
        for (const auto& entry : project.scenes) sceneFiles.push_back(entry.file);
        watcher.emplace(engine, contentDir, std::move(sceneFiles), &ValidateWithValidateCommand);
    }
    // Runs in each frame's Render phase and merges the caller's signal with the bot's end. The
    // flag is never cleared, so one request is enough. Capturing the run by reference works
    // because the hook belongs to the engine, which the run owns.
    engine.AddPhaseHook(engine::FramePhase::Render, [&run, stop] {
        if ((stop && stop->load()) || (run.bot && run.bot->done())) run.halt = true;
    });
    return std::nullopt;
}

// What is written at exit; returns the exit code.
int Finish(AppRun& run) {
    const AppOptions& options = run.options;
    engine::Engine& engine = *run.engine;
    std::optional<engine::InputRecorder>& recorder = run.recorder;
    std::optional<StatsWriter>& stats = run.stats;

    // A failed step does not stop the ones after it. Each prints its own message, and the last one
    // to fail decides the code.
    int code = 0;
    // The problem text is read before the reset below destroys the recorder.
    if (recorder && !recorder->Close()) code = FailWrite(*options.record, recorder->problem());
    recorder.reset();
    if (stats && !stats->ok()) code = FailWrite(*options.stats, stats->problem());
    if (auto* audio = engine.FindSystem<engine::AudioSystem>(); audio && !audio->Close())
        code = FailWrite(*options.audioOut, audio->outputProblem());
    // Progress a player made must not be lost without a word: the final save's failure is the exit code.
    try {
        engine.preferences().Flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbdance: progress was not saved: %s\n", e.what());
        code = 1;
    }
    if (options.dump)
        if (auto why = WriteJson(*options.dump, engine::DumpScene(engine.activeScene())); !why.empty())
            code = FailWrite(*options.dump, why);
    if (options.report)
        if (auto why = WriteJson(*options.report, Report(engine)); !why.empty())
            code = FailWrite(*options.report, why);
    engine::Log::Info("orbdance stopped after {} frames", engine.time().frameCount);
    // Closed last, so messages from all the steps above can still reach the log file.
    engine::Log::CloseFile();
    return code;
}

}  // namespace

// Set-up, loop and exit in that order. When Prepare returns a code, Finish is not called: no
// report or dump is written, and the engine may not even exist.
int RunApplication(const AppOptions& options, const std::atomic<bool>* stop) {
    const auto run = std::make_shared<AppRun>(options, stop);
    if (const std::optional<int> code = Prepare(*run)) return *code;
    engine::Engine& engine = *run->engine;
    // Points into the AppRun, so it stays valid only while a shared_ptr to the run is alive: the
    // local one here, or the copy in the callback below.
    const std::atomic<bool>* const runStop = &run->halt;
    // A screenshot needs something to draw with, so it takes the window driver even when the run
    // is headless.
    if (!options.headless || options.screenshot) {
        engine::WindowRunOptions window;
        // A headless screenshot draws offscreen at the headless screen size.
        window.window.offscreen = options.headless;
        window.window.gles = options.gles;
        window.window.width = engine.screenWidth;
        window.window.height = engine.screenHeight;
        window.seconds = options.seconds;
        window.frames = options.frames;
        window.script = std::move(run->script);
        window.stop = runStop;
        window.screenshot = options.screenshot;
        window.screenshotAt = options.screenshotAt;
        // Makes a screenshot independent of the machine's speed: with the default step of 1/60 s,
        // --at 0.5 is about 30 steps into the run, however long each takes to draw.
        if (options.screenshot) window.fixedDt = options.dt;
        window.font = options.font;
        // The callback turns the end of the loop into the exit code. Capturing the shared_ptr by
        // value is what keeps the engine and its helpers alive if RunWindowed returns while frames
        // go on.
        const std::optional<int> code = engine::RunWindowed(
            engine, window, [run](const engine::WindowRunResult&, std::exception_ptr error) {
                if (error) {
                    try {
                        // Rethrowing is the only way to get at the message inside an
                        // exception_ptr. A loop that ended this way closes the log and returns 2
                        // without calling Finish, so it writes no dump or report.
                        std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        engine::Log::CloseFile();
                        return Fail(e.what());
                    }
                }
                return Finish(*run);
            });
        return code.value_or(0);  // none: the browser's frames go on, and the page exits later
    }
    engine::HeadlessRunOptions headless;
    headless.dt = options.dt;
    headless.seconds = options.seconds;
    headless.frames = options.frames;
    headless.script = std::move(run->script);
    headless.stop = runStop;
    // Blocks until the run is over, so Finish can follow directly without a callback.
    engine::RunHeadless(engine, headless);
    return Finish(*run);
}

}  // namespace app
