/*
 * Turns primary button input into button clicks. Update passes the pointer position to Press or
 * Release; both go through TopmostHit, which records the hit in pointer_, and pressed_ carries the
 * chosen button from one to the other.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_registry.h"

namespace engine {
namespace {

// Like a click handler search: the first enabled Button from the hit object upwards.
Ref<Button> ButtonFor(const RaycastResult& hit) {
    if (!hit.gameObject) return {};
    for (GameObject* g = hit.gameObject.get(); g; g = g->parentObject())
        for (auto& b : g->GetComponents<Button>())
            if (b->isActiveAndEnabled()) return b;
    return {};
}

}  // namespace

EventSystem::~EventSystem() = default;

Ref<EventSystem> EventSystem::current() {
    return UIRegistry::Current().eventSystems.First(
        [](const EventSystem& e) { return e.isActiveAndEnabled(); });
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& raycastResults) const {
    UI::RaycastAll(eventData, raycastResults);
}

RaycastResult EventSystem::TopmostHit(const Vector2& position) {
    pointer_.position = position;
    // Kept between taps for its storage; emptied again so it holds no handles.
    thread_local std::vector<RaycastResult> hits;
    // Also drops results left behind if an earlier cast threw before the clear below.
    hits.clear();
    RaycastAll(pointer_, hits);
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    hits.clear();
    return pointer_.pointerCurrentRaycast;
}

void EventSystem::Press(const Vector2& position) {
    const RaycastResult hit = TopmostHit(position);
    pointer_.pressPosition = position;
    pointer_.pointerPressRaycast = hit;
    auto button = ButtonFor(hit);
    // ButtonFor ignores the interactable flag, so a non-interactable button still absorbs the
    // press instead of passing it to a button further up.
    pressed_ = button && button->IsInteractable() ? button : Ref<Button>();
    pointer_.pointerPress = pressed_ ? Ref<GameObject>(pressed_->gameObject()) : Ref<GameObject>();
}

void EventSystem::Release(const Vector2& position) {
    // The hit test runs even when no button is pressed, which keeps IsPointerOverGameObject
    // current.
    const RaycastResult hit = TopmostHit(position);
    // The press is taken out and cleared before Click, so listeners run with no press pending.
    Ref<Button> pressed = pressed_;
    pressed_.Reset();
    pointer_.pointerPress.Reset();
    if (pressed && ButtonFor(hit) == pressed) pressed->Click();
}

void EventSystem::Update() {
    if (current() != this) return;
    const Vector2 position(Input::mousePosition());
    // Press must come first: Release needs pressed_ when both happen in one frame.
    if (Input::GetMouseButtonDown(0)) Press(position);
    if (Input::GetMouseButtonUp(0)) Release(position);
}

void EventSystem::OnEnable() {
    UIRegistry::Current().eventSystems.Add(*this);
}

void EventSystem::OnDisable() {
    UIRegistry::Current().eventSystems.Remove(*this);
    // Forgetting the press keeps a release after re-enabling from completing an old click.
    pressed_.Reset();
    pointer_.pointerPress.Reset();
}

}  // namespace engine
