#pragma once
// The state of the primary pointer as the event system sees it, and the query of a hit test.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class EventSystem;

struct PointerEventData {
    PointerEventData() = default;
    explicit PointerEventData(Ref<EventSystem> owner) : eventSystem(std::move(owner)) {}

    Ref<EventSystem> eventSystem;  // may be empty
    Vector2 position{0, 0};        // screen pixels
    Vector2 pressPosition{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object that took the press (a button), if any.
    Ref<GameObject> pointerPress;
};

}  // namespace engine
