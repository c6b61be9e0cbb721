/*
 * Turns argv into an AppOptions, a text to print, or a one-line usage error. Options are bound to
 * local variables, CLI11 parses into them and enforces which options need or exclude each other,
 * and the code after the parse checks ranges and copies over what was really given. Absent options
 * thus stay empty or keep their defaults. The options of the result are set only at the very end,
 * so an early return tells the caller to exit.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <regex>

#ifndef ORBDANCE_VERSION
// Used when the build does not define a version.
#define ORBDANCE_VERSION "0.0.0"
#endif

namespace app {

namespace {

// Both sides need one to five digits, so std::stoi cannot overflow: the largest value is 99999.
// "1080x1920" gives 1080 and 1920, while "1080x" does not match. "0x960" matches but is refused by
// the last test, after w and h were already written; the callers then drop the options altogether.
bool ParseScreen(const std::string& text, int& w, int& h) {
    static const std::regex pattern(R"((\d{1,5})x(\d{1,5}))");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w > 0 && h > 0;
}

// The whole text as a number in T's range: no sign for unsigned types, nothing after it.
template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // std::from_chars skips no spaces and takes no plus sign. "12a" stops at the "a", so ptr is
    // not the end; "-1" fails for an unsigned T; and 18446744073709551616, one above the 64-bit
    // maximum, reports out of range. All of them give nullopt.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    CLI::App cli{"orbdance: drag the dancer's limbs, and the moves you draw dance on.", "orbdance"};
    // None or one of the subcommands below; naming none starts the game.
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", std::string("orbdance ") + ORBDANCE_VERSION);
    AppOptions o;
    double seconds = 0;
    // Numbers are read as text and checked here: the parser would wrap -1 to 2^64-1 and
    // saturate numbers beyond range without a word.
    std::string framesText, seedText;
    // CLI11 keeps references to these variables and fills them during the parse, so they must live
    // until it is done.
    std::string screen, dataDir, script, report, dump;
    auto* headlessOpt =
        cli.add_flag("--headless", o.headless, "Run without a window: fixed time step, input from a script");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of unscaled time");
    auto* framesOpt = cli.add_option("--frames", framesText, "Stop after N frames");
    // A run has one limit at most, by time or by frames.
    secondsOpt->excludes(framesOpt);
    cli.add_option("--dt", o.dt,
                   "Fixed time step of headless and screenshot runs, in seconds (default 1/60)");
    auto* screenOpt = cli.add_option("--screen", screen, "Headless screen size WxH (default 1080x1920)");
    std::string window, screenshot, font;
    double at = 0;
    auto* windowOpt = cli.add_option("--window", window, "Window size WxH (default 540x960)");
    windowOpt->excludes(headlessOpt);
    auto* screenshotOpt =
        cli.add_option("--screenshot", screenshot, "Write the frame at --at S seconds to this PNG and exit");
    auto* atOpt = cli.add_option("--at", at, "Unscaled time of the --screenshot frame, in seconds");
    // Needs works in one direction only, so both calls are required to refuse either option on its
    // own.
    screenshotOpt->needs(atOpt);
    atOpt->needs(screenshotOpt);
    // The --at time already says when a screenshot run ends, so the other two limits are refused.
    screenshotOpt->excludes(secondsOpt)->excludes(framesOpt);
    auto* fontOpt =
        cli.add_option("--font", font, "UI font file (default: $ORBDANCE_FONT, else DejaVu Sans Bold)");
    cli.add_flag("--gles", o.gles,
                 "Draw on an OpenGL ES 3.0 context (through EGL, as on a phone) instead of OpenGL 3.3 core");
    std::string audioOut;
    auto* audioOutOpt =
        cli.add_option("--audio-out", audioOut, "Render the whole mix of a headless run into this WAV file");
    audioOutOpt->needs(headlessOpt);
    cli.add_flag("--mute", o.mute, "No sound at all");
    auto* dataOpt = cli.add_option("--data-dir", dataDir, "Directory for stored progress, analytics and log");
    auto* seedOpt =
        cli.add_option("--seed", seedText, "Seed for the random generator (reproducible runs), 0 to 2^64-1");
    auto* scriptOpt = cli.add_option("--input-script", script, "JSON Lines input script");
    auto* reportOpt = cli.add_option("--report", report, "Write a JSON summary here at exit");
    auto* dumpOpt = cli.add_option("--dump", dump, "Write the active scene's object tree here at exit");
    std::string scene, content;
    auto* sceneOpt =
        cli.add_option("--scene", scene, "Start in this scene of the build list (name or index)");
    auto* contentOpt = cli.add_option("--content", content, "Content directory (default: content/)");
    auto* autoplayOpt = cli.add_flag("--autoplay", o.autoplay,
                                     "A demo player plays the levels through the input, as a person would");
    int levels = 0;
    auto* levelsOpt = cli.add_option("--levels", levels, "With --autoplay: stop after N finished levels");
    levelsOpt->needs(autoplayOpt);
    // Both would supply the input of the same run.
    autoplayOpt->excludes(scriptOpt);
    std::string record;
    auto* recordOpt =
        cli.add_option("--record", record, "Write every input event of the session here (an input script)");
    cli.add_flag("--watch", o.watch, "Reload the scene when one of its content files changes on disk");
    cli.add_flag("--allow-broken-content", o.allowBrokenContent,
                 "Start even when the content has problems (for editing with --watch)");
    std::string stats;
    int statsEvery = 1;
    auto* statsOpt =
        cli.add_option("--stats", stats,
                       "After scene loads, write memory, live object and handle counts and frame cost here");
    auto* statsEveryOpt = cli.add_option("--stats-every", statsEvery,
                                         "With --stats: one line after every N scene loads (default 1)");
    statsEveryOpt->needs(statsOpt);
    // A subcommand has its own option set, which is why --content is declared again for validate
    // and for expand.
    auto* validate = cli.add_subcommand("validate", "Check every scene and prefab of the content and exit");
    std::string validateContent;
    auto* validateContentOpt =
        validate->add_option("--content", validateContent, "Content directory (default: content/)");
    auto* expand =
        cli.add_subcommand("expand", "Print a scene as it is built (prefabs, parts, every field) and exit");
    std::string expandScene;
    expand->add_option("scene", expandScene, "Scene name or build index")->required();
    std::string expandContent;
    auto* expandContentOpt =
        expand->add_option("--content", expandContent, "Content directory (default: content/)");

    ParseOutcome out;
    try {
        // Help and version requests arrive as exceptions derived from CLI::ParseError, so their
        // handlers must come before the general one. They leave exit code 0 and isError false.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.output = cli.help();
        return out;
    } catch (const CLI::CallForVersion&) {
        out.output = cli.version();
        return out;
    } catch (const CLI::ParseError& e) {
        out.exitCode = 2;
        out.isError = true;
        out.output = std::string("orbdance: ") + e.what() + " (see --help)";
        return out;
    }
    // Fills the shared result and returns a copy, so a check can end with "return usage(...)"; the
    // options are still empty at that point.
    auto usage = [&](const std::string& why) {
        out.exitCode = 2;
        out.isError = true;
        out.output = "orbdance: " + why + " (see --help)";
        return out;
    };
    if (*secondsOpt) {
        // The isfinite test is needed for NaN, which is not less than 0 and would otherwise pass.
        // Zero is allowed.
        if (!std::isfinite(seconds) || seconds < 0) return usage("--seconds must be a non-negative number");
        o.seconds = seconds;
    }
    if (*framesOpt) {
        // Parsed as a signed type, so "-1" is read as a number and then refused by the range test.
        const auto frames = ParseWhole<long long>(framesText);
        if (!frames || *frames < 0)
            return usage("--frames must be a whole number from 0 to " +
                         std::to_string(std::numeric_limits<long long>::max()));
        o.frames = *frames;
    }
    // Checked even when --dt was not given, as the default passes. A step of 1 is accepted, 0 is
    // not.
    if (!std::isfinite(o.dt) || o.dt <= 0 || o.dt > 1)
        return usage("--dt must be a number of seconds in (0, 1]");
    if (*screenOpt && !ParseScreen(screen, o.screenWidth, o.screenHeight))
        return usage("--screen must look like 1080x1920");
    if (*windowOpt && !ParseScreen(window, o.windowWidth, o.windowHeight))
        return usage("--window must look like 540x960");
    if (*screenshotOpt) {
        if (!std::isfinite(at) || at < 0) return usage("--at must be a non-negative number of seconds");
        o.screenshot = screenshot;
        o.screenshotAt = at;
    }
    if (*fontOpt) o.font = font;
    if (*audioOutOpt) o.audioOut = audioOut;
    if (*dataOpt) o.dataDir = dataDir;
    if (*seedOpt) {
        // Zero is a valid seed; it stays distinct from no seed because the option is an optional.
        const auto seed = ParseWhole<unsigned long long>(seedText);
        if (!seed) return usage("--seed must be a whole number from 0 to 18446744073709551615");
        o.seed = *seed;
    }
    if (*scriptOpt) o.inputScript = script;
    if (*reportOpt) o.report = report;
    if (*dumpOpt) o.dump = dump;
    if (*sceneOpt) o.scene = scene;
    if (*contentOpt) o.contentDir = content;
    if (*levelsOpt) {
        if (levels < 1) return usage("--levels must be at least 1");
        o.autoplayLevels = levels;
    }
    if (*recordOpt) o.record = record;
    if (*statsOpt) o.stats = stats;
    if (*statsEveryOpt) {
        if (statsEvery < 1) return usage("--stats-every must be at least 1");
        o.statsEvery = statsEvery;
    }
    if (*validate) {
        o.validate = true;
        // Runs after the general --content was copied, so the subcommand's own value wins: with
        // "--content a validate --content b" the directory is b, and without the second one it
        // remains a.
        if (*validateContentOpt) o.contentDir = validateContent;
    }
    if (*expand) {
        o.expand = expandScene;
        if (*expandContentOpt) o.contentDir = expandContent;
    }
    // Reached only when every check has passed.
    out.options = o;
    return out;
}

}  // namespace app
