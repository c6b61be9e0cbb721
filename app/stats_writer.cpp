/*
 * Writes a JSON line of engine statistics after every Nth scene load. The load handler only marks
 * the current frame; the render hook samples in a later frame, and sampling clears the mark. The
 * time and frame of the last line are kept, so each mean covers just the stretch since then.
 */
#include "app/stats_writer.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/statistics_sample.h"

namespace app {

StatsWriter::StatsWriter(engine::Engine& engine, const std::filesystem::path& file, int everyLoads)
    : engine_(engine), out_(file), every_(everyLoads < 1 ? 1 : everyLoads) {
    started_ = lastWall_ = std::chrono::steady_clock::now();
    lastFrame_ = engine_.time().frameCount;
    sceneLoaded_ = engine_.sceneLoaded.Connect([this](engine::Scene&) {
        // With every_ at 3, loads 3, 6 and 9 set the mark; the constructor's minimum of 1 rules
        // out a modulo by zero.
        if (++loads_ % every_ == 0) loadFrame_ = engine_.time().frameCount;
    });
    hook_ = engine_.AddPhaseHook(engine::FramePhase::Render, [this] {
        if (loadFrame_ >= 0 && engine_.time().frameCount > loadFrame_) Sample();
    });
}

StatsWriter::~StatsWriter() {
    // The hook captures this, so it must go before the writer does, and the engine must outlive
    // both.
    engine_.RemovePhaseHook(hook_);
}

void StatsWriter::Sample() {
    loadFrame_ = -1;
    if (!out_.ok()) return;
    const auto now = std::chrono::steady_clock::now();
    const long long frame = engine_.time().frameCount;
    const double spent = std::chrono::duration<double>(now - lastWall_).count();
    // For example, 0.5 s over 25 frames gives a frameMicros of 20000; with no frames it is 0.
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
    // A failed line ends the samples; the run's last line and exit code say why.
    out_.Write(line.dump() + '\n');
    // The line's own cost goes to the next stretch, as a frame's would.
    lastWall_ = now;
    lastFrame_ = frame;
}

}  // namespace app
