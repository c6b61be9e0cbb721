#include "game/dance/draggable_target.h"

#include <cstddef>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/tween/ease.h"
#include "engine/tween/move_tweens.h"
#include "engine/tween/path_tweens.h"
#include "engine/tween/tween_wait.h"

namespace {

constexpr std::size_t kHistoryRoom = 256;

engine::Tween MakePass(DraggableTarget& orb, const std::vector<engine::Vector3>& waypoints, float duration) {
    return engine::TweenLocalPath(orb.transform(), waypoints, duration,
                                  {.type = engine::PathType::Linear, .closed = true, .resolution = 10})
        .SetEase(engine::Ease::Linear);
}

// Runs on after the call returns; holds a handle, not the orb, since the orb may be destroyed
// while it waits.
engine::Task<> Playback(engine::Ref<DraggableTarget> orb, float duration) {
    engine::Tween pass = MakePass(*orb, orb->PositionsHistory, duration);
    orb->LoopingTween = pass;
    co_await engine::WaitForCompletion(pass);
    // A pass that did not run to its end, or whose orb was grabbed again or given a newer
    // playback meanwhile, ends the routine: a loop started now would fight the player's
    // drag or the way home, out of reach of later kills.
    if (!orb || !pass.isComplete() || orb->IsTargetMoving || !(orb->LoopingTween == pass)) co_return;
    orb->OnLoopsEnd.Raise();
    if (!orb) co_return;
    orb->LoopingTween =
        MakePass(*orb, orb->PositionsHistory, duration).SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace

void DraggableTarget::Start() {
    _initialOrbPosition = transform().localPosition();
    // Room for a drag's history of a few seconds, so the first drag does not grow it.
    PositionsHistory.reserve(kHistoryRoom);
}

void DraggableTarget::LoopThenSwitchThenLoopFurther(float duration) {
    Playback(engine::Ref<DraggableTarget>(this), duration).Forget(*this);
}

void DraggableTarget::ReturnToInitialPosition() {
    LoopingTween.Kill(false);
    engine::TweenLocalMove(transform(), _initialOrbPosition, kReturnDuration);
}
