#pragma once
// Starts the object's content-configured tween animation over on every enabling.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween_animation.h"

namespace Vantrel::Runtime::Components {

class RestartAnimations : public engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::TweenAnimation> _tweenAnimation;
};

}  // namespace Vantrel::Runtime::Components
