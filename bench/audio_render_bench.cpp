// Cost of the game's sound per second of music: level 1's song and an effect every half
// second, sequenced on scaled game time and rendered by both synthesizers at 48 kHz, one
// engine frame at a time (the offline path, which does the audio thread's work in line).
// "render_time_per_music_second" is the time one second of sound takes to render (8 ms is
// 0.8 % of real time); "allocs_per_second" counts heap allocations in the steady state (goal 0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/audio_system.h"
#include "engine/audio/midi_file.h"
#include "engine/content/content_files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/allocation_counter.h"

namespace {

void BM_AudioRenderPerSecondOfMusic(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    auto& audio = context.GetSystem<engine::AudioSystem>();
    engine::AudioOpenOptions options;
    // A real file: outputs refuse devices. Its writes cost little beside the synthesis.
    const std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                      ("orbdance-audio-bench-" + std::to_string(::getpid()) + ".wav");
    options.wavFile = wav;
    audio.Open(options);
    auto song = std::make_shared<const engine::MidiSong>(
        engine::ReadMidiFile((engine::content::DefaultContentDirectory() / "music/level1.mid").string()));
    audio.PlayMusic(song, 0.5, 0.0);
    auto second = [&] {
        for (int frame = 0; frame < 60; ++frame) {
            if (frame % 30 == 0) audio.PlayEffectNote(0, 13, 72 + frame / 30, 110, 0.2);
            context.Step(1.0 / 60.0);
        }
    };
    second();
    second();  // the synthesizers' voices and the queues are warm
    long long allocations = 0, seconds = 0;
    for (auto _ : state) {
        const long long before = orbdance_bench::HeapAllocations();
        second();
        allocations += orbdance_bench::HeapAllocations() - before;
        ++seconds;
    }
    state.counters["allocs_per_second"] = static_cast<double>(allocations) / static_cast<double>(seconds);
    state.counters["render_time_per_music_second"] = benchmark::Counter(
        static_cast<double>(seconds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    audio.Close();
    std::error_code ec;
    std::filesystem::remove(wav, ec);
}
BENCHMARK(BM_AudioRenderPerSecondOfMusic)->Unit(benchmark::kMillisecond);

}  // namespace
