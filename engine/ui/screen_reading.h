#pragma once
// What a person could see of the UI right now: every drawn graphic of the root canvases with
// its place on screen, in draw order (the last one is on top). Read-only and made of plain
// values, for players that must act through the input alone (a demo bot, tools): they look,
// then point.
#include <string>
#include <vector>

#include "engine/core/rect.h"

namespace engine {

struct ScreenItem {
    std::string name;        // the graphic's object
    Rect rect;               // the bounding rectangle in screen pixels; empty when scaled away
    bool round = false;      // an ellipse or a ring
    bool touchable = false;  // hit tests see it (a press on it lands on it)
    float alpha = 1.f;
    // A touchable graphic whose press goes to a button that takes clicks now.
    bool button = false;
    // A text's own string; for a button, the first text shown below the button's object.
    std::string text;
};

std::vector<ScreenItem> ReadScreen();
// The same into `out`, over the last look's items: a player that looks every frame keeps
// the storage (and its strings') from one look to the next.
void ReadScreen(std::vector<ScreenItem>& out);

}  // namespace engine
