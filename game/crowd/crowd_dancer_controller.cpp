/*
 * Each call builds a separate controller and returns it as a pointer to const, so its holders
 * cannot change it through that pointer.
 */
#include "game/crowd/crowd_dancer_controller.h"

std::shared_ptr<const engine::AnimatorController> MakeCrowdDancerController() {
    auto crowd = std::make_shared<engine::AnimatorController>("CrowdDancer");
    crowd->AddState("Dance", 1.f, true, {0.08f, 6.f, 10.f, 1.f});
    crowd->AddState("Cheer", 0.5f, false, {0.3f, 0.f, 20.f, 1.f});
    crowd->AddTrigger("Cheer");
    crowd->AddTransition("", "Cheer", "Cheer");
    crowd->AddExitTransition("Cheer", "Dance");
    return crowd;
}
