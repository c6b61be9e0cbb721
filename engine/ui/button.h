#pragma once
// A clickable widget: a press and a release of the primary pointer over it (over any of its
// graphics, its children's included) while it is interactable raise onClick.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/persistent_call.h"

namespace engine {

class Button final : public Component {
public:
    Button() = default;
    ~Button() override;

    bool interactable = true;
    Event<> onClick;
    // Calls set up in content; they run after the code listeners, each guarded on its own.
    std::vector<PersistentCall> onClickCalls;

    // Whether the button would accept a click now: interactable, enabled and active.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Raises onClick (guarded: a failing listener is logged against this button) if the
    // button accepts a click; returns whether it did.
    bool Click();
};

}  // namespace engine
