/*
 * Goes through the animator's parameters and resets those of trigger type, skipping the other
 * types. Without triggers it does nothing.
 */
#include "runtime/extensions/animator_extensions.h"

namespace Vantrel::Runtime::Extensions {

void AnimatorExtensions::ResetAllTriggers(engine::Animator& animator) {
    for (const auto& parameter : animator.parameters())
        if (parameter.type == engine::AnimatorControllerParameterType::Trigger)
            animator.ResetTrigger(parameter.name);
}

}  // namespace Vantrel::Runtime::Extensions
