/*
 * Keeps named controllers for one engine and offers them through static calls that look up the
 * current engine's library. Controllers are shared as const pointers, so several animators can run
 * the same one while keeping their own playing state. Lookups come in a throwing and a
 * null-returning form.
 */
#include "engine/render/animator_controllers.h"

#include <stdexcept>

#include "engine/core/errors.h"

namespace engine {

// Makes a looping dance that a trigger can interrupt from any state. At speed 1 the cheer lasts
// 0.5 seconds, then its exit transition at normalized time 1 returns to the dance. Setting the
// trigger again during a cheer restarts it.
AnimatorControllerLibrary::AnimatorControllerLibrary(Engine&) {
    auto crowd = std::make_shared<AnimatorController>("CrowdDancer");
    // Dance comes first and so becomes the default state.
    crowd->AddState("Dance", 1.f, true, {0.08f, 6.f, 10.f, 1.f});
    crowd->AddState("Cheer", 0.5f, false, {0.3f, 0.f, 20.f, 1.f});
    crowd->AddTrigger("Cheer");
    crowd->AddTransition("", "Cheer", "Cheer");
    crowd->AddExitTransition("Cheer", "Dance");
    Add(crowd);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view name) const {
    auto found = Find(name);
    if (!found) throw NotFoundError("no animator controller named '" + std::string(name) + "'");
    return found;
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void AnimatorControllerLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) throw std::invalid_argument("cannot add a null animator controller");
    // An animator refuses a controller without states, so it is turned away here already.
    if (controller->states().empty())
        throw std::invalid_argument("animator controller '" + controller->name + "' has no states");
    if (byName_.count(controller->name))
        throw std::invalid_argument("an animator controller named '" + controller->name + "' exists already");
    byName_.emplace(controller->name, std::move(controller));
}

// GetSystem makes the library on first use, so even a first lookup finds the controllers added by
// the constructor.
static AnimatorControllerLibrary& SharedControllers() {
    return Engine::Current().GetSystem<AnimatorControllerLibrary>();
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Get(std::string_view name) {
    return SharedControllers().Get(name);
}
std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
    return SharedControllers().Find(name);
}
void AnimatorControllers::Add(std::shared_ptr<const AnimatorController> controller) {
    SharedControllers().Add(std::move(controller));
}

}  // namespace engine
