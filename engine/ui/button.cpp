/*
 * Turns an accepted click into guarded calls: the code listeners run under one guard, then each
 * content call under its own, in list order.
 */
#include "engine/ui/button.h"

#include "engine/core/component_types.h"
#include "engine/core/guard.h"

namespace engine {
namespace {
const bool registeredButton = (ComponentTypes::Register<Button>("Button"), true);
}  // namespace

Button::~Button() = default;

bool Button::Click() {
    if (!IsInteractable()) return false;
    Guarded(this, "onClick", [&] { onClick.Raise(); });
    for (const PersistentCall& call : onClickCalls) Guarded(this, "onClick call", [&] { call.Invoke(); });
    return true;
}

}  // namespace engine
