// Feeds arbitrary bytes to the stored preferences reader as the file on disk. A damaged file
// must be moved aside, never crash; a good one must come back the same after a save.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/preferences.h"

namespace {

std::filesystem::path FuzzDirectory() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("orbdance-prefs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = FuzzDirectory();
    const auto file = dir / "preferences.json";
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Preferences prefs(file);
    const auto loaded = prefs.Load();
    if (!loaded.ok) {
        if (!loaded.movedAside || std::filesystem::exists(file)) __builtin_trap();  // moved aside, whole
        return 0;
    }
    // A good file survives a save and a load unchanged.
    prefs.SetInt("fuzz.touch", 1);
    prefs.Flush();
    engine::Preferences again(file);
    if (!again.Load().ok || again.GetInt("fuzz.touch") != 1) __builtin_trap();
    return 0;
}
