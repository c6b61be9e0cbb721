#pragma once
// The game's command line (documented in README.md; a stable interface for tests).
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<long long> frames;
    double dt = 1.0 / 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::optional<std::filesystem::path> dataDir;
    std::optional<unsigned long long> seed;
    std::optional<std::filesystem::path> inputScript;
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> dump;
    std::optional<std::string> scene;  // name or build index; default the boot scene
    std::optional<std::filesystem::path> contentDir;
    bool validate = false;              // `orbdance validate`: check the content and exit
    std::optional<std::string> expand;  // `orbdance expand SCENE`: print the scene as built
    int windowWidth = 540;              // --window: the window's size (portrait by default)
    int windowHeight = 960;
    std::optional<std::filesystem::path> screenshot;  // --screenshot FILE --at S
    double screenshotAt = 0;
    std::optional<std::filesystem::path> font;      // --font: the UI font file
    bool gles = false;                              // --gles: draw on OpenGL ES 3.0, as phones do
    std::optional<std::filesystem::path> audioOut;  // --audio-out: headless render of the mix
    bool mute = false;
    bool autoplay = false;                        // --autoplay: the demo player plays (app/autoplay_bot.h)
    std::optional<int> autoplayLevels;            // --levels N: stop after N finished levels
    std::optional<std::filesystem::path> record;  // --record FILE: the session's input script
    bool watch = false;                           // --watch: reload the scene when its files change
    bool allowBrokenContent = false;              // --allow-broken-content: start despite content problems
    std::optional<std::filesystem::path>
        stats;           // --stats FILE: leak and frame-cost samples (app/stats_writer.h)
    int statsEvery = 1;  // --stats-every N: a sample after every Nth scene load
};

struct ParseOutcome {
    std::optional<AppOptions> options;  // empty when the program should exit now
    int exitCode = 0;
    std::string output;  // help or version text (stdout) or a one-line usage error (stderr)
    bool isError = false;
};

ParseOutcome ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
