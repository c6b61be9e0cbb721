#pragma once
// The crowd dancers' animator controller, "CrowdDancer": "Dance" (looping, 1 s, bob and
// sway) as default, and "Cheer" (0.5 s, bigger bounce) on the trigger "Cheer", back to
// "Dance" when it ends. Registering the game's content types makes it built in.
#include <memory>

#include "engine/render/animator_controller.h"

std::shared_ptr<const engine::AnimatorController> MakeCrowdDancerController();
