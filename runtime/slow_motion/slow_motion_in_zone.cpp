/*
 * Publishes slow-motion messages when the player's collider enters or leaves the trigger. It never
 * touches the time scale itself, so a SlowMotion component must be listening for anything to
 * change.
 */
#include "runtime/slow_motion/slow_motion_in_zone.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_streams.h"
#include "runtime/slow_motion/message/slow_motion_bool_message.h"
#include "runtime/slow_motion/message/slow_motion_float_message.h"

namespace Vantrel::Runtime::SlowMotion {

void SlowMotionInZone::OnEnable() {
    // Take(1), not First: a zone destroyed before the player came must end quietly.
    const auto isPlayer = [](engine::Collider& col) { return IsCollidingWithPlayer(col); };
    // Filter comes before Take, so other colliders do not use up the single reaction.
    _disposable.Add(engine::OnTriggerEnterAsObservable(*this).Filter(isPlayer).Take(1).Subscribe(
        [this] { DoOnCollision(true); }));
    _disposable.Add(engine::OnTriggerExitAsObservable(*this).Filter(isPlayer).Take(1).Subscribe(
        [this] { DoOnCollision(false); }));
}

void SlowMotionInZone::OnDestroy() {
    // Ends the reactions still armed, whose handlers capture this.
    _disposable.Dispose();
}

bool SlowMotionInZone::IsCollidingWithPlayer(const engine::Collider& col) {
    return col.gameObject().layer() == PlayerLayer;
}

// With a target of 0.1 and defaults off, entering publishes 0.1 and leaving publishes 1.
void SlowMotionInZone::DoOnCollision(bool newState) {
    if (useDefaultSettings)
        Message::SlowMotionBoolMessage::Publish(newState);
    else
        Message::SlowMotionFloatMessage::Publish(newState ? targetTimeScale : DefaultTimeScale);
}

}  // namespace Vantrel::Runtime::SlowMotion
