#pragma once
// `--stats FILE`: after every Nth scene load, one JSON line of what a long run watches for
// leaks (resident memory, live objects and handles; engine/platform/statistics_sample.h) and
// the mean wall-clock cost of the frames since the previous line. The sample is taken in the
// frame after the load, once the old scene's objects are freed, so a level's lines compare
// from one visit to the next. The format is an interface: see docs/testing.md, "Soak".
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/file_write.h"

namespace app {

class StatsWriter {
public:
    // Opens (truncates) the file; ok() tells whether it could, and later whether every line
    // was written.
    StatsWriter(engine::Engine& engine, const std::filesystem::path& file, int everyLoads);
    ~StatsWriter();
    StatsWriter(const StatsWriter&) = delete;
    StatsWriter& operator=(const StatsWriter&) = delete;

    bool ok() const { return out_.ok(); }
    const std::string& problem() const { return out_.problem(); }

private:
    void Sample();

    engine::Engine& engine_;
    engine::FileWriter out_;
    int every_;
    engine::EventConnection sceneLoaded_;
    engine::Engine::HookId hook_ = 0;
    long long loads_ = 0;
    long long loadFrame_ = -1;  // a sample is due in a later frame; -1 when none is
    long long lastFrame_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastWall_;
};

}  // namespace app
