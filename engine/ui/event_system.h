#pragma once
// Feeds the primary pointer to the UI in the update phase: the topmost hit at a press picks
// the button that takes it (the nearest enabled Button on the hit object or above it; a
// graphic in front blocks whatever lies below), and a release whose topmost hit leads to
// that same button clicks it. A press and a release in one frame make a click too.
// With several event systems only the first enabled one works.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class Button;

class EventSystem final : public Component {
public:
    EventSystem() = default;
    // A copy starts with no pointer state of its own.
    EventSystem(const EventSystem& other) : Component(other) {}
    ~EventSystem() override;

    // The enabled event system that works, or empty.
    static Ref<EventSystem> current();

    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const;
    // Whether the pointer was over a hit-testable graphic at the latest press or release.
    bool IsPointerOverGameObject() const { return pointer_.pointerCurrentRaycast.isValid(); }
    const PointerEventData& pointer() const { return pointer_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(const Vector2& position);
    void Release(const Vector2& position);
    RaycastResult TopmostHit(const Vector2& position);

    PointerEventData pointer_;
    Ref<Button> pressed_;
};

}  // namespace engine
