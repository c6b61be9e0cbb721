/*
 * Runs frames in a blocking loop, so the result always holds a value.
 */
#include "engine/platform/frame_pump.h"

#include <utility>

namespace engine {

std::optional<int> PumpFrames(std::function<bool()> frame, std::function<int()> end) {
    while (frame()) {
    }
    return end();
}

}  // namespace engine
