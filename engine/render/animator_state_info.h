#pragma once
// What an animator layer is playing now.
#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0;  // seconds of one pass at speed 1
    // Passes played: 0.5 halfway through the first, 2.25 a quarter into the third (looping
    // states keep counting; others keep growing past 1 while they hold their end pose).
    float normalizedTime = 0;
    bool loop = false;
    float speed = 1;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace engine
