#pragma once
// The size of the screen (or window) in pixels.

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);  // drivers only; sizes must be positive
};

}  // namespace engine
