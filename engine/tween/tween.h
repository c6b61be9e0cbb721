#pragma once
// Handles to tweens. A handle stays valid to query after its tween has died: isActive() is
// then false and controls do nothing. An empty handle (none) answers the same way; setting
// options on it is an error.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/tween_core.h"

namespace engine {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // Refers to a tween, alive or not.
    bool isSet() const { return core_ != nullptr; }
    // Not killed, not auto-killed at its end, and its bound object (if any) still exists.
    bool isActive() const;
    // Active, not paused and not at its end (a tween waiting out its delay is playing).
    bool isPlaying() const;
    bool isComplete() const;
    int completedLoops() const;
    // One pass, in seconds; for a sequence, the span of what it holds.
    float duration() const;

    // Controls of a tween that a sequence holds are std::logic_error: the sequence drives it.
    void Play() const;
    void Pause() const;
    // Back to the beginning (delay included), showing the start values, paused.
    void Rewind() const;
    // Back to the beginning and playing.
    void Restart() const;
    // Jumps to the end as if the remaining time passed in one frame: end values, then the
    // step-complete and complete callbacks. Nothing for an endless tween.
    void Complete() const;
    // With `complete`, a finite tween first completes; an endless one is killed where it
    // is, since it has no end state. Killing a dead or empty handle does nothing.
    void Kill(bool complete = false) const;

    bool operator==(const TweenHandle& other) const { return core_ == other.core_; }

    // For the tween module's own builders.
    const std::shared_ptr<TweenCore>& core() const { return core_; }

protected:
    TweenCore& Configurable() const;

    std::shared_ptr<TweenCore> core_;
};

// Options shared by tweens and sequences; each returns the handle for chaining.
template <typename Self>
class TweenOptions : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease) {
        Configurable().ease = ease;
        return self();
    }
    // −1 loops for endless; 0 plays once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Configurable().SetLoops(loops, type);
        return self();
    }
    // Seconds before the first pass; start values are taken when it is over.
    Self& SetDelay(float seconds) {
        Configurable().SetDelay(seconds);
        return self();
    }
    // The end value counts from the start value.
    Self& SetRelative(bool relative = true) {
        Configurable().relative = relative;
        return self();
    }
    // Values are rounded to whole units (colours excepted).
    Self& SetSnapping(bool snapping = true) {
        Configurable().snapping = snapping;
        return self();
    }
    // Runs on unscaled time: a time scale of 0 does not stop it.
    Self& SetUnscaledTime(bool unscaled = true) {
        Configurable().unscaled = unscaled;
        return self();
    }
    // Whether the tween dies at its end (true by default); a kept one can be rewound.
    Self& SetAutoKill(bool autoKill) {
        Configurable().autoKill = autoKill;
        return self();
    }
    // Kills the tween, without touching the object, when `target` is destroyed; errors of
    // its callbacks are logged against it. Shortcut tweens bind their object already.
    Self& SetTarget(const Object& target) {
        Configurable().SetTarget(target);
        return self();
    }
    // Once, at the end of the last pass (after its step-complete callback).
    Self& OnComplete(std::function<void()> callback) {
        Configurable().SetOnComplete(std::move(callback));
        return self();
    }
    // At the end of every pass.
    Self& OnStepComplete(std::function<void()> callback) {
        Configurable().SetOnStepComplete(std::move(callback));
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A tween of a value or a path.
class Tween final : public TweenOptions<Tween> {
public:
    using TweenOptions<Tween>::TweenOptions;

    // Makes this a from-tween before it first runs: its end value (or the current value
    // plus it, when relative) is applied at once, and the tween runs back to the value
    // the target has now.
    Tween& From(bool relative = false);
    // Starts from `start` (absolute, or added to the current value), applied at once, and
    // runs to the end value. std::invalid_argument when the type is not the tween's.
    Tween& From(float start, bool relative = false);
    Tween& From(const Vector3& start, bool relative = false);
    Tween& From(const Color& start, bool relative = false);

private:
    template <typename T>
    Tween& FromValue(const T& start, bool relative);
};

}  // namespace engine
