#pragma once
// One graphic under a screen point.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int depth = -1;        // the graphic's index in its canvas's draw order
    int sortingOrder = 0;  // of its root canvas
    Vector2 screenPosition{0, 0};

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace engine
