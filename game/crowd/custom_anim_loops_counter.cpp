/*
 * Takes the state length once in Awake, so a later change of animator state does not alter the
 * loop time.
 */
#include "game/crowd/custom_anim_loops_counter.h"

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

void CustomAnimLoopsCounter::Awake() {
    auto animator = GetComponent<engine::Animator>();
    if (!animator)
        throw engine::MissingReferenceError("CustomAnimLoopsCounter needs an Animator on its object");
    _customAnimationLength = animator->GetCurrentAnimatorStateInfo(0).length;
}

void CustomAnimLoopsCounter::Start() {
    _elapsedTime = 0;
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            _elapsedTime += engine::Time::deltaTime();
            // With a length of 1 and frames of 0.4, the loop counts at 1.2 and the next needs
            // three more frames.
            if (_elapsedTime < _customAnimationLength) return;
            ++currentLoopsCount;
            // Runs after the increment, so the callback sees the new count.
            if (OnAnimLoop) OnAnimLoop();
            _elapsedTime = 0;
        })
        .AddTo(*this);
}
