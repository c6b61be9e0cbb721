#pragma once
#include "engine/render/animator.h"

namespace Vantrel::Runtime::Extensions {

struct AnimatorExtensions {
    // Resets, by name, every trigger parameter of the animator's controller.
    static void ResetAllTriggers(engine::Animator& animator);
};

}  // namespace Vantrel::Runtime::Extensions
