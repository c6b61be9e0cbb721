/*
 * Implements the handle side of tweens: queries answer for empty or dead handles, controls pass
 * through one gate, and options go to the core through Configurable. The gate, ControllableOrNull,
 * turns an empty handle into a no-op and refuses a tween held by a sequence.
 */
#include "engine/tween/tween.h"

#include <stdexcept>

#include "engine/tween/value_tween_core.h"

namespace engine {
namespace {

TweenCore* ControllableOrNull(const std::shared_ptr<TweenCore>& core) {
    if (!core) return nullptr;
    if (core->nested())
        throw std::logic_error(
            "a tween inside a sequence is driven by its sequence and cannot be controlled");
    return core.get();
}

}  // namespace

bool TweenHandle::isActive() const {
    if (!core_ || core_->killed()) return false;
    // A query can therefore kill: a tween whose target has gone is ended here, even if no update
    // has noticed yet.
    if (!core_->TargetAlive()) {
        core_->Kill();
        return false;
    }
    return true;
}

bool TweenHandle::isPlaying() const {
    if (!isActive()) return false;
    // A nested tween has no play state of its own that counts, so the outermost sequence answers.
    // A tween whose turn has not come reads as playing while that sequence runs.
    const TweenCore& root = core_->Root();
    return root.playing() && !root.complete() && !root.killed();
}

bool TweenHandle::isComplete() const {
    return core_ && core_->complete();
}

int TweenHandle::completedLoops() const {
    return core_ ? core_->completedLoops() : 0;
}

float TweenHandle::duration() const {
    return core_ ? core_->duration() : 0.f;
}

void TweenHandle::Play() const {
    if (auto* c = ControllableOrNull(core_)) c->Play();
}

void TweenHandle::Pause() const {
    if (auto* c = ControllableOrNull(core_)) c->Pause();
}

void TweenHandle::Rewind() const {
    if (auto* c = ControllableOrNull(core_)) c->Rewind();
}

void TweenHandle::Restart() const {
    if (auto* c = ControllableOrNull(core_)) c->Restart();
}

void TweenHandle::Complete() const {
    // The gate runs before isActive, so a nested tween throws here even when it is already dead.
    if (auto* c = ControllableOrNull(core_); c && isActive()) c->Complete();
}

void TweenHandle::Kill(bool complete) const {
    auto* c = ControllableOrNull(core_);
    if (!c || !isActive()) return;
    // Completing first applies the end values and runs the callbacks; the kill after it also ends
    // tweens that do not auto-kill.
    if (complete) c->Complete();
    c->Kill();
}

TweenCore& TweenHandle::Configurable() const {
    if (!core_) throw std::logic_error("the tween handle is empty");
    return *core_;
}

Tween& Tween::From(bool relative) {
    Configurable().ApplyFrom(relative);
    return *this;
}

template <typename T>
Tween& Tween::FromValue(const T& start, bool relative) {
    // The start value must match the animated type exactly: a float given to a Vector3 tween
    // throws, as does any value given to a path tween or a sequence.
    auto* typed = dynamic_cast<ValueTweenBase<T>*>(&Configurable());
    if (!typed) throw std::invalid_argument("the from value is not of the type this tween animates");
    typed->ApplyFromValue(start, relative);
    return *this;
}

Tween& Tween::From(float start, bool relative) {
    return FromValue(start, relative);
}
Tween& Tween::From(const Vector3& start, bool relative) {
    return FromValue(start, relative);
}
Tween& Tween::From(const Color& start, bool relative) {
    return FromValue(start, relative);
}

}  // namespace engine
