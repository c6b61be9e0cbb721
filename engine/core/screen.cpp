/*
 * Reads and writes the pixel size held by the current engine context; a refused size throws before
 * either side is stored, so the old size stays whole.
 */
#include "engine/core/screen.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace engine {

int Screen::width() {
    return Engine::Current().screenWidth;
}
int Screen::height() {
    return Engine::Current().screenHeight;
}

void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) throw std::invalid_argument("screen size must be positive");
    Engine::Current().screenWidth = w;
    Engine::Current().screenHeight = h;
}

}  // namespace engine
