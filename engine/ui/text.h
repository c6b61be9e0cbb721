#pragma once
// A line or block of text laid out in its rectangle. Hidden by disabling the component.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
public:
    Text() = default;
    ~Text() override;

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Drawn at the largest size up to fontSize (down to minFontSize, canvas units) whose
    // lines fit the rectangle, so a long word or a narrow screen never cuts a text.
    bool bestFit = false;
    int minFontSize = 10;
};

}  // namespace engine
