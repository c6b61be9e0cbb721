/*
 * Appends a JSON line of engine statistics to a file after every Nth scene load. The sceneLoaded
 * handler counts loads and marks the frame of a due one in loadFrame_; the render-phase hook sees
 * the mark in a later frame and calls Sample. Sample clears the mark, writes the line and starts
 * the next stretch for the mean frame cost.
 */
#include "app/stats_writer.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/statistics_sample.h"

namespace app {

// A count below 1 becomes 1, which keeps the modulo in the load handler from dividing by zero.
StatsWriter::StatsWriter(engine::Engine& engine, const std::filesystem::path& file, int everyLoads)
    : engine_(engine), out_(file, std::ios::trunc), every_(everyLoads < 1 ? 1 : everyLoads) {
    ok_ = static_cast<bool>(out_);
    started_ = lastWall_ = std::chrono::steady_clock::now();
    lastFrame_ = engine_.time().frameCount;
    sceneLoaded_ = engine_.sceneLoaded.Connect([this](engine::Scene&) {
        // With every_ at 3, loads 3, 6 and 9 set the mark.
        if (++loads_ % every_ == 0) loadFrame_ = engine_.time().frameCount;
    });
    hook_ = engine_.AddPhaseHook(engine::FramePhase::Render, [this] {
        if (loadFrame_ >= 0 && engine_.time().frameCount > loadFrame_) Sample();
    });
}

StatsWriter::~StatsWriter() {
    // The hook captures `this` and must not outlive it.
    engine_.RemovePhaseHook(hook_);
}

void StatsWriter::Sample() {
    // Cleared before the ok_ test, so a due load is used up even when nothing can be written.
    loadFrame_ = -1;
    if (!ok_) return;
    const auto now = std::chrono::steady_clock::now();
    const long long frame = engine_.time().frameCount;
    const double spent = std::chrono::duration<double>(now - lastWall_).count();
    const long long frames = frame - lastFrame_;
    const engine::StatisticsSample s = engine::SampleStatistics(engine_);
    const nlohmann::ordered_json line = {
        {"load", loads_},
        {"scene", engine_.activeScene().name()},
        {"frame", frame},
        {"unscaledTime", engine_.time().unscaledTime},
        {"wallSeconds", std::chrono::duration<double>(now - started_).count()},
        {"frameMicros", frames > 0 ? spent * 1e6 / static_cast<double>(frames) : 0.0},
        {"residentBytes", s.residentBytes},
        {"objects", s.objects},
        {"controlBlocks", s.controlBlocks},
        {"disposables", s.disposables},
        {"tasks", s.tasks},
        {"tweens", s.tweens},
        {"intervalTimers", s.intervalTimers},
        {"colliders", s.colliders},
        {"bodies", s.bodies},
        {"renderers", s.renderers},
        {"particleSystems", s.particleSystems},
        {"animators", s.animators},
        {"virtualCameras", s.virtualCameras}};
    // Flushing each line lets the check below notice a write error at once, and keeps earlier
    // lines if the process is killed.
    out_ << line.dump() << '\n' << std::flush;
    if (!out_) {
        ok_ = false;
        engine::Log::Error("cannot write the statistics file; no more samples are written");
    }
    // The line's own cost goes to the next stretch, as a frame's would.
    lastWall_ = now;
    lastFrame_ = frame;
}

}  // namespace app
