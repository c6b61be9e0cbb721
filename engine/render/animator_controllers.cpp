#include "engine/render/animator_controllers.h"

#include <stdexcept>
#include <vector>

#include "engine/core/errors.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<const AnimatorController>>& BuiltInControllers() {
    static std::vector<std::shared_ptr<const AnimatorController>> all;
    return all;
}

void CheckController(const AnimatorController* controller) {
    if (!controller) throw std::invalid_argument("cannot add a null animator controller");
    if (controller->states().empty())
        throw std::invalid_argument("animator controller '" + controller->name + "' has no states");
}

}  // namespace

AnimatorControllerLibrary::AnimatorControllerLibrary(Engine&) {
    for (const auto& controller : BuiltInControllers()) byName_.emplace(controller->name, controller);
}

void AnimatorControllerLibrary::AddBuiltIn(std::shared_ptr<const AnimatorController> controller) {
    CheckController(controller.get());
    for (const auto& existing : BuiltInControllers())
        if (existing->name == controller->name)
            throw std::invalid_argument("an animator controller named '" + controller->name +
                                        "' is built in already");
    BuiltInControllers().push_back(std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view name) const {
    auto found = Find(name);
    if (!found) throw NotFoundError("no animator controller named '" + std::string(name) + "'");
    return found;
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void AnimatorControllerLibrary::Add(std::shared_ptr<const AnimatorController> controller) {
    CheckController(controller.get());
    if (byName_.count(controller->name))
        throw std::invalid_argument("an animator controller named '" + controller->name + "' exists already");
    byName_.emplace(controller->name, std::move(controller));
}

static AnimatorControllerLibrary& ControllerLibrary() {
    return Engine::Current().GetSystem<AnimatorControllerLibrary>();
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Get(std::string_view name) {
    return ControllerLibrary().Get(name);
}
std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
    return ControllerLibrary().Find(name);
}
void AnimatorControllers::Add(std::shared_ptr<const AnimatorController> controller) {
    ControllerLibrary().Add(std::move(controller));
}

}  // namespace engine
