/*
 * Builds one tween from the component's settings and keeps its handle for playback control. Start,
 * Play, Rewind and Restart all go through CreateTween, so whichever comes first creates the tween
 * and the others reuse it. OnDestroy kills it.
 */
#include "engine/tween/tween_animation.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/move_tweens.h"
#include "engine/tween/rotate_tweens.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/tween_color_targets.h"
#include "engine/tween/value_tweens.h"

namespace engine {

void TweenAnimation::Start() {
    CreateTween();
}

void TweenAnimation::OnDestroy() {
    tween_.handle.Kill();
}

void TweenAnimation::CreateTween() {
    // Tests whether a tween was ever made, not whether it is still active, so a dead one is not
    // replaced.
    if (tween_.handle.isSet()) return;
    Tween t = MakeTween();
    t.SetEase(ease)
        .SetLoops(loops, loopType)
        .SetDelay(delay)
        .SetRelative(isRelative)
        .SetUnscaledTime(ignoreTimeScale);
    // Kept after its end so that Rewind and Restart still have a tween to act on.
    t.SetAutoKill(false);
    // Applies the from value at once, so the object shows it even when the tween is paused just
    // below.
    if (isFrom) t.From(isRelative);
    if (!autoPlay) t.Pause();
    // Stored last: if MakeTween throws, the handle stays unset and the next call tries again.
    tween_.handle = t;
}

Tween TweenAnimation::MakeTween() {
    Transform& tr = transform();
    switch (animationType) {
        case TweenAnimationType::Move:
            return TweenMove(tr, endValueV3, duration);
        case TweenAnimationType::LocalMove:
            return TweenLocalMove(tr, endValueV3, duration);
        case TweenAnimationType::Rotate:
            return TweenRotate(tr, endValueV3, duration);
        case TweenAnimationType::LocalRotate:
            return TweenLocalRotate(tr, endValueV3, duration);
        case TweenAnimationType::Scale:
            return TweenLocalScale(tr, endValueV3, duration);
        case TweenAnimationType::Color:
        case TweenAnimationType::Fade: {
            auto access = TweenColorTargets::Find(gameObject());
            if (!access)
                throw std::runtime_error(
                    "a colour or fade animation needs a renderer or UI graphic on its object");
            if (animationType == TweenAnimationType::Color)
                return MakeValueTween<Color>(access->get, access->set, endValueColor, duration,
                                             access->owner);
            // Copies for the lambdas to own, since access goes out of scope when this function
            // returns.
            auto get = access->get;
            auto set = access->set;
            return MakeValueTween<float>([get] { return get().a; },
                                         [get, set](float a) {
                                             // The colour is read afresh on each step, so red,
                                             // green and blue changes made elsewhere survive the
                                             // fade.
                                             Color c = get();
                                             c.a = a;
                                             set(c);
                                         },
                                         endValueFloat, duration, access->owner);
        }
    }
    // Reached only by a value outside the listed types, such as a bad number cast to the enum.
    throw std::invalid_argument("unknown tween animation type");
}

void TweenAnimation::Play() {
    // With autoPlay off, a tween created here is paused first and then started by the next line.
    CreateTween();
    tween_.handle.Play();
}

void TweenAnimation::Pause() {
    // Unlike its neighbours this creates nothing: before the tween exists the handle is empty and
    // the call has no effect.
    tween_.handle.Pause();
}

void TweenAnimation::Rewind() {
    CreateTween();
    tween_.handle.Rewind();
}

void TweenAnimation::Restart() {
    CreateTween();
    tween_.handle.Restart();
}

}  // namespace engine
