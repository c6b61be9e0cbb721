#pragma once
// The animator controllers of one engine context, by name, for content and code to share.
// A fresh context holds the built-in controllers: those the game declared, once per
// process, with AddBuiltIn while registering its content types.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/animator_controller.h"

namespace engine {

class AnimatorControllerLibrary final : public EngineSystem {
public:
    explicit AnimatorControllerLibrary(Engine&);
    // NotFoundError naming the controller when there is none.
    std::shared_ptr<const AnimatorController> Get(std::string_view name) const;
    std::shared_ptr<const AnimatorController> Find(std::string_view name) const;
    // std::invalid_argument for a null controller, one without states or a taken name.
    void Add(std::shared_ptr<const AnimatorController> controller);

    // A controller every library made from now on starts with; std::invalid_argument as Add
    // (a taken name is one already built in).
    static void AddBuiltIn(std::shared_ptr<const AnimatorController> controller);

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byName_;
};

class AnimatorControllers {
public:
    static std::shared_ptr<const AnimatorController> Get(std::string_view name);
    static std::shared_ptr<const AnimatorController> Find(std::string_view name);
    static void Add(std::shared_ptr<const AnimatorController> controller);
};

}  // namespace engine
