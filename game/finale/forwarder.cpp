#include "game/finale/forwarder.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tasks/frame_wait.h"
#include "engine/tween/ease.h"
#include "engine/tween/move_tweens.h"
#include "game/dance/sub_level_view.h"
#include "runtime/utility/wait_milliseconds.h"

void Forwarder::Start() {
    auto fatGuy = engine::GameObject::Find("FatGuy");
    if (!fatGuy) throw engine::MissingReferenceError("no scene object is named 'FatGuy'");
    _mainFatGuy = fatGuy->transform();
    view_ = GetComponent<SubLevelView>();
    handler_ = view_->OnAllSublevelOrbsReleased.Add(*this, [this] { DelayThenSpeedUp(); });
}

void Forwarder::Update() {
    engine::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * forwardSpeed * engine::Time::deltaTime());
}

void Forwarder::OnDestroy() {
    Dispose();
}

void Forwarder::Dispose() {
    if (view_) view_->OnAllSublevelOrbsReleased.Remove(handler_);
    view_.Reset();
}

void Forwarder::DelayThenSpeedUp() {
    // Bound to this component: destroyed while it waits, the routine ends there quietly.
    SlideToDancer().Forget(*this);
}

engine::Task<> Forwarder::SlideToDancer() {
    co_await engine::Delay(Vantrel::Runtime::Utility::WaitMilliseconds(preFastForwardDelay));
    // Z alone: the drift keeps moving the other axes during the slide, and all of them after.
    engine::TweenMoveZ(transform(), _mainFatGuy->position().z, fastForwardDuration)
        .SetEase(engine::Ease::InOutQuart);
}
