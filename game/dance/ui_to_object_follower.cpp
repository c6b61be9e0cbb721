/*
 * Places a HUD marker by projecting its target's world position through the main camera, and
 * animates its size. The target's starting position is kept in world space at Awake and projected
 * anew at each appearance, so the marker still fits after the camera has moved. On each tick it
 * follows the target while that reports moving. The camera is taken in Start, so no placement may
 * be asked for earlier.
 */
#include "game/dance/ui_to_object_follower.h"

#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tween/ease.h"
#include "engine/tween/scale_tweens.h"
#include "game/dance/draggable_target.h"

void UIToObjectFollower::Awake() {
    initialTargetPosition_ = target->transform().position();
}

void UIToObjectFollower::Start() {
    mainCamera = engine::Camera::main();
    FindMainOrbPosition();
    engine::UpdateAsObservable(*this)
        .Filter([this](const engine::Unit&) { return target->IsTargetMoving; })
        .Subscribe([this](const engine::Unit&) { FollowMainOrbPosition(); })
        .AddTo(*this);
}

engine::Vector3 UIToObjectFollower::ScreenPointOf(const engine::Vector3& world) const {
    return mainCamera->WorldToScreenPoint(world);
}

void UIToObjectFollower::FindMainOrbPosition() {
    const engine::Vector3 s = ScreenPointOf(target->transform().position());
    uiRectTransform->transform().SetPosition({s.x, s.y, 0});
}

void UIToObjectFollower::SetToInitialPosition() {
    const engine::Vector3 s = ScreenPointOf(initialTargetPosition_);
    uiRectTransform->transform().SetPosition({s.x, s.y, 0});
}

void UIToObjectFollower::FollowMainOrbPosition() {
    transform().SetPosition(ScreenPointOf(target->transform().position()));
}

void UIToObjectFollower::SetScale(float toScale) {
    // Killed without completing, and before the scale is set, as its next step would overwrite it.
    PulseTween.Kill(false);
    // A press during the jump leaves it running, but a marker released or put away that soon
    // must not grow back.
    if (toScale == 0.f) appearTween_.Kill(false);
    uiRectTransform->transform().SetLocalScale(engine::Vector3(toScale));
}

void UIToObjectFollower::AppearAndInBounce() {
    SetToInitialPosition();
    engine::Transform& rect = uiRectTransform->transform();
    appearTween_.Kill(false);
    appearTween_ = engine::TweenLocalScale(rect, 3.f, scaleDuration).SetEase(engine::Ease::InElastic);
    rect.SetLocalScale(engine::Vector3(3.f));
    // A pulse from an earlier appearance would keep running out of reach of the next press.
    PulseTween.Kill(false);
    // Half a second towards 2 and half a second back: a one-second cycle, repeated without end
    // (-1) until it is killed, as SetScale does.
    PulseTween = engine::TweenLocalScale(rect, 2.f, 0.5f)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}
