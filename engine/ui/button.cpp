#include "engine/ui/button.h"

#include "engine/core/guard.h"

namespace engine {
Button::~Button() = default;

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.RaiseFrom(*this, "onClick");
    for (const PersistentCall& call : onClickCalls) Guarded(this, "onClick call", [&] { call.Invoke(); });
    return true;
}

}  // namespace engine
