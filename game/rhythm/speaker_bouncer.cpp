/*
 * Builds three scale tweens, one per axis, and plays them side by side in an endless yoyo
 * sequence.
 */
#include "game/rhythm/speaker_bouncer.h"

#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/sequence.h"

void SpeakerBouncer::Start() {
    engine::Transform& t = transform();
    // The targets are fractions of the scale found at start, so the authored size is kept: an x
    // scale of 2 swings between 2.2 and 1.8.
    const engine::Vector3 s = t.localScale();
    constexpr float kDuration = 0.33f;
    // One pass only; the way back comes from the sequence's own yoyo loop. Equal durations keep
    // the axes together.
    auto x = engine::TweenLocalScaleX(t, 0.9f * s.x, kDuration)
                 .From(1.1f * s.x)
                 .SetEase(engine::Ease::InSine)
                 .SetLoops(1, engine::LoopType::Yoyo);
    auto y = engine::TweenLocalScaleY(t, 1.05f * s.y, kDuration)
                 .From(0.95f * s.y)
                 .SetEase(engine::Ease::InSine)
                 .SetLoops(1, engine::LoopType::Yoyo);
    auto z = engine::TweenLocalScaleZ(t, 0.9f * s.z, kDuration)
                 .From(1.1f * s.z)
                 .SetEase(engine::Ease::InSine)
                 .SetLoops(1, engine::LoopType::Yoyo);
    // Bound to this component: the endless loop would otherwise outlive the scene.
    engine::NewSequence()
        .SetTarget(*this)
        .Append(x)
        .Join(y)
        .Join(z)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .Play();
}
