#pragma once
// Tween tests step frames of exact binary lengths (0.25 s, 0.125 s) where the arithmetic
// matters, so expected values are exact.
#include <string>
#include <vector>

#include "engine/tween/value_tweens.h"
#include "support/engine_fixture.h"

namespace tween_testing {

class TweenTest : public testing_support::EngineTest {
protected:
    // A tween of `value` to `end`, linear unless the test says otherwise.
    engine::Tween ValueTo(float end, float duration) {
        return engine::TweenTo([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }
    // Frames of `dt` seconds; 0.25 s steps keep sums exact.
    void Steps(int n, double dt = 0.25) { Frames(n, dt); }

    float value = 0;
    std::vector<std::string> events;
};

}  // namespace tween_testing
