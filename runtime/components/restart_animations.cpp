#include "runtime/components/restart_animations.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

namespace Vantrel::Runtime::Components {

void RestartAnimations::Awake() {
    _tweenAnimation = GetComponent<engine::TweenAnimation>();
    // Without the animation there is nothing to restart: one error, no per-frame ones.
    if (!_tweenAnimation)
        throw engine::MissingReferenceError("RestartAnimations needs a TweenAnimation on its object");
    // Play is a no-op while running or once complete, so asking every frame only resumes a
    // rewound animation.
    engine::UpdateAsObservable(*this)
        .Filter([this](const engine::Unit&) { return isActiveAndEnabled(); })
        .Subscribe([this](const engine::Unit&) { _tweenAnimation->Play(); })
        .AddTo(*this);
}

void RestartAnimations::OnEnable() {
    if (_tweenAnimation) _tweenAnimation->Rewind();
}

}  // namespace Vantrel::Runtime::Components
