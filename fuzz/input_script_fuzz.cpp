// Feeds arbitrary bytes to the input script parser. A bad script must only ever be an
// InputScriptError naming file and line; a good one plays through without surprises.
#include <cstdint>
#include <string_view>

#include "engine/platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::InputScript script = engine::InputScript::Parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
        engine::InputScriptPlayer player(std::move(script));
        std::size_t played = 0;
        player.Due(1LL << 40, 1e12, [&](const engine::InputScriptEvent&) { ++played; });
        (void)played;
    } catch (const engine::InputScriptError&) {
    }
    return 0;
}
