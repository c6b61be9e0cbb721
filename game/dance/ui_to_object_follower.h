#pragma once
// A sprite orb: the HUD marker through which the player grabs an orb. It sits over the orb's
// screen position, follows it while dragged, appears with a jump and a pulse, and hides at
// scale 0.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

class DraggableTarget;

class UIToObjectFollower : public engine::Component {
public:
    engine::Ref<DraggableTarget> target;
    engine::Ref<engine::RectTransform> uiRectTransform;
    float scaleDuration = 0.5f;

    const engine::Vector3& InitialTargetPosition() const { return initialTargetPosition_; }
    engine::Tween PulseTween;

    void AppearAndInBounce();
    // Also stops a running pulse, and at 0 the appear jump too: a hidden marker must stay
    // hidden.
    void SetScale(float toScale);
    void SetToInitialPosition();
    void FindMainOrbPosition();
    void FollowMainOrbPosition();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Vector3 ScreenPointOf(const engine::Vector3& world) const;
    engine::Ref<engine::Camera> mainCamera;
    // The appear jump, which holds the scale at 3 while it lasts.
    engine::Tween appearTween_;
    engine::Vector3 initialTargetPosition_{0, 0, 0};
};
