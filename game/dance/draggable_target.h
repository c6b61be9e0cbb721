#pragma once
// An orb: the invisible handle of one of the dancer's limbs. It owns the move the player
// draws with it, plays it back once and then for ever, and can be sent home.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/layer_mask_codec.h"
#include "engine/tween/tween.h"

class UIToObjectFollower;

class DraggableTarget : public engine::Component {
public:
    engine::LayerMask _backgroundColliderLayerMask;
    engine::Ref<engine::Transform> _initialLimbTransform;
    engine::Ref<UIToObjectFollower> _spriteOrbMover;
    engine::Vector3 _initialOrbPosition{0, 0, 0};

    std::vector<engine::Vector3> PositionsHistory;
    bool IsTargetMoving = false;
    engine::Tween LoopingTween;

    engine::Event<DraggableTarget&> OnOrbReleased;
    engine::Event<> OnLoopsEnd;

    // Starts the playback (returns once the first pass exists): one closed linear pass over
    // the recording, then the recording as it stands then, looped for ever.
    void LoopThenSwitchThenLoopFurther(float duration);
    // Stops the playback and moves the orb back to its rest position over 4/3 s.
    void ReturnToInitialPosition();

    static constexpr float kReturnDuration = 1.3333334f;

protected:
    void Start() override;
};
