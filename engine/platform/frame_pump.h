#pragma once
// Drives a run's frames the platform's way. Natively a loop: `frame` runs until it returns
// false, then `end` runs and its value is returned. A browser page must hand control back to
// the browser between frames, so there the page's animation callback runs `frame` once per
// displayed frame: PumpFrames returns nullopt at once, and once `frame` returns false, `end`
// runs and the program exits with its value.
#include <functional>
#include <optional>

namespace engine {

std::optional<int> PumpFrames(std::function<bool()> frame, std::function<int()> end);

}  // namespace engine
