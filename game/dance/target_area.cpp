/*
 * Keeps a HUD marker in step with a world-space trigger and recolours it on contact. Awake gathers
 * the collaborators, Start clones the marker under the game screen, then subscribes one per-frame
 * update and two trigger streams. Limb contacts and look-at calls meet in OnEnter and OnExit,
 * which share one cancellation source, so an enter of either kind ends cool-downs begun by the
 * other. Toggling may come before Start; the collider's enabled flag then carries the requested
 * state until the marker exists.
 */
#include "game/dance/target_area.h"

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_streams.h"
#include "engine/render/renderer.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tasks/frame_wait.h"
#include "engine/tasks/operation_canceled_exception.h"
#include "engine/tween/ease.h"
#include "engine/tween/scale_tweens.h"
#include "engine/ui/image.h"
#include "game/rhythm/game_sounds.h"
#include "runtime/utility/wait_milliseconds.h"

namespace {

// Turns a negative lookup result into an exception, so a layer missing from the project stops
// Awake instead of reaching SetLayer.
int TargetAreaLayerNamed(std::string_view name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) throw std::runtime_error("no layer is named '" + std::string(name) + "'");
    return layer;
}

}  // namespace

void TargetArea::Awake() {
    _targetAreaCollider = GetComponent<engine::Collider>();
    _mainCamera = engine::Camera::main();
    auto gameScreen = engine::GameObject::Find("GameScreen");
    // Start parents the marker to this object, so a scene without it is refused here with a
    // message that names it.
    if (!gameScreen) throw engine::MissingReferenceError("no scene object is named 'GameScreen'");
    _gameScreen = gameScreen->GetComponent<engine::RectTransform>();
    gameObject().SetLayer(TargetAreaLayerNamed(isLookatable ? "LookAtableLayer" : "Default"));
}

void TargetArea::Start() {
    const engine::Transform& placement = spriteOrbTemplate->transform();
    spriteOrb = engine::Instantiate(*spriteOrbTemplate, &_gameScreen->transform());
    // Placed as the template is placed under its parent, not where it sits in the world.
    spriteOrb->transform().SetLocalPosition(placement.localPosition());
    spriteOrb->transform().SetLocalRotation(placement.localRotation());
    spriteOrb->transform().SetLocalScale(placement.localScale());
    // Markers must never catch the press meant for a sprite orb.
    spriteOrb->GetComponent<engine::Image>()->raycastTarget = false;
    _spriteOrbRectTransform = spriteOrb->GetComponent<engine::RectTransform>();
    // The collider's flag already holds the last requested state, so only the fact of an early
    // toggle had to be remembered. Without one, the clone's active state is left alone.
    if (toggledBeforeStart_) spriteOrb->SetActive(_targetAreaCollider->enabled());
    DisableTargetAreaRenderer();

    engine::UpdateAsObservable(*this)
        .Subscribe([this] {
            // Alpha, position and scale are written anew every frame, so a changed
            // spriteOrbTransparency shows on the next update and the local position set above
            // holds only until the first one.
            SetTransparency(*spriteOrb, spriteOrbTransparency);
            FollowTargetAreaPosition(*spriteOrb);
            ScaleSpriteOrbInPerspective();
        })
        .AddTo(*this);
    const auto fromLimb = [](engine::Collider& other) { return other.gameObject().layer() == kLimbLayer; };
    engine::OnTriggerEnterAsObservable(*this).Filter(fromLimb).Subscribe([this] { OnEnter(); }).AddTo(*this);
    engine::OnTriggerExitAsObservable(*this).Filter(fromLimb).Subscribe([this] { OnExit(); }).AddTo(*this);
}

void TargetArea::DisableTargetAreaRenderer() {
    GetComponent<engine::Renderer>()->SetEnabled(false);
}

void TargetArea::FollowTargetAreaPosition(engine::GameObject& target) {
    target.transform().SetPosition(_mainCamera->WorldToScreenPoint(transform().position()));
}

void TargetArea::ScaleSpriteOrbInPerspective() {
    // Size falls off with distance: an area of local scale 2 gives a marker of 2 * 25 / 50 = 1 at
    // 50 units from the camera, and of 4 at 12.5 units.
    const float d = glm::length(transform().position() - _mainCamera->transform().position());
    _spriteOrbRectTransform->transform().SetLocalScale(transform().localScale() *
                                                       (kPerspectiveReferenceDistance / d));
}

void TargetArea::SetTransparency(engine::GameObject& marker, float alpha) {
    auto image = marker.GetComponent<engine::Image>();
    engine::Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

void TargetArea::ChangeSpriteOrbColor(engine::GameObject& marker, const engine::Color& color) {
    auto image = marker.GetComponent<engine::Image>();
    // The alpha of the given colour is ignored, which leaves SetTransparency in charge of it: the
    // green passed by OnEnter has alpha 1, yet a marker at 0.5 stays at 0.5.
    image->SetColor({color.r, color.g, color.b, image->color().a});
}

void TargetArea::OnEnter() {
    // Cancelling makes every waiting CoolDown leave through its catch block, so none can repaint
    // the marker after it turns green. It also leaves the source in the cancelled state that
    // OnExit tests.
    cts.Cancel();
    const engine::Color before = spriteOrb->GetComponent<engine::Image>()->color();
    ChangeSpriteOrbColor(*spriteOrb, {0, 1, 0, 1});
    // Only a change to green is heard; an enter during the cool-down finds it green already.
    if (before.r != 0 || before.g != 1 || before.b != 0) GameSounds::TargetAreaGreen();
}

void TargetArea::OnExit() {
    // Exits since the last enter share one source, so the next enter ends them all.
    if (cts.isCancellationRequested()) cts = engine::CancellationTokenSource();
    CoolDown(cts.token()).Forget(*this);
}

// The token is taken by value so that it lives in the coroutine's own frame and stays usable after
// OnExit replaces cts.
engine::Task<> TargetArea::CoolDown(engine::CancellationToken token) {
    try {
        co_await engine::Delay(Vantrel::Runtime::Utility::WaitMilliseconds(cooldownDuration), token);
    } catch (const engine::OperationCanceledException&) {
        co_return;  // an enter came first: the marker stays green
    }
    ChangeSpriteOrbColor(*spriteOrb, _initialSpriteOrbColor);
}

void TargetArea::LookAtEnterReact() {
    OnEnter();
}
void TargetArea::LookAtExitReact() {
    OnExit();
}

void TargetArea::ToggleColliderAndSpriteOrb(bool isActive) {
    // A toggle can arrive before Awake has filled this in.
    if (!_targetAreaCollider) _targetAreaCollider = GetComponent<engine::Collider>();
    _targetAreaCollider->SetEnabled(isActive);
    if (!spriteOrb) {
        toggledBeforeStart_ = true;
        return;
    }
    spriteOrb->SetActive(isActive);
    // An earlier bounce still running would hand this one its mid-bounce size as the end.
    toggleTween_.Kill(true);
    engine::Transform& marker = _spriteOrbRectTransform->transform();
    // From() reverses the tween: it starts at 0 and ends at the scale the marker has now.
    toggleTween_ =
        engine::TweenLocalScale(marker, engine::Vector3(0), 0.5f).From().SetEase(engine::Ease::InBounce);
}
