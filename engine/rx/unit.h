#pragma once

namespace engine {

// The value of streams that only say "now" (frame ticks, value-less events).
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace engine
