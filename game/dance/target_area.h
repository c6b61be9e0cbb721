#pragma once
// A place the dancer is asked to reach: an invisible trigger that the player sees as a HUD
// marker over its screen position, scaled with perspective. The marker turns green when a
// limb collider (layer 4) enters or the look-at detector looks at the area, and takes its
// own colour back one cool-down after the last exit; any enter ends every pending cool-down.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/tasks/cancellation_token_source.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/crowd/i_look_atable.h"

class TargetArea : public engine::Component, public ILookAtable {
public:
    static constexpr int kLimbLayer = 4;
    // The marker's size at this distance from the camera is the area's own local scale.
    static constexpr float kPerspectiveReferenceDistance = 25.f;

    engine::Ref<engine::GameObject> spriteOrbTemplate;
    float spriteOrbTransparency = 1.f;
    float cooldownDuration = 0.f;
    engine::Color _initialSpriteOrbColor{1, 1, 1, 1};
    bool isLookatable = false;
    engine::Ref<engine::GameObject> spriteOrb;

    // Shows or hides the collider and the marker; the marker pops in with a bounce either
    // way. Safe before the area has started: the marker then starts in that state.
    void ToggleColliderAndSpriteOrb(bool isActive);
    void DisableTargetAreaRenderer();

    void LookAtEnterReact() override;
    void LookAtExitReact() override;

protected:
    void Awake() override;
    void Start() override;

private:
    void FollowTargetAreaPosition(engine::GameObject& target);
    void ScaleSpriteOrbInPerspective();
    static void SetTransparency(engine::GameObject& marker, float alpha);
    static void ChangeSpriteOrbColor(engine::GameObject& marker, const engine::Color& color);
    void OnEnter();
    void OnExit();
    engine::Task<> CoolDown(engine::CancellationToken token);

    engine::Ref<engine::RectTransform> _gameScreen;
    engine::Ref<engine::Collider> _targetAreaCollider;
    engine::Ref<engine::RectTransform> _spriteOrbRectTransform;
    engine::Ref<engine::Camera> _mainCamera;
    // Shared by every pending cool-down until an enter cancels them all.
    engine::CancellationTokenSource cts;
    bool toggledBeforeStart_ = false;
    engine::Tween toggleTween_;
};
