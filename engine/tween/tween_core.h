#pragma once
// The timing every tween shares: delay, passes and loops, ease, the end of the tween and its
// callbacks. Value, path and sequence tweens only say how to take their start values and
// how to show a given eased progress of a pass. Game code holds tweens through handles
// (tween.h); this is the engine's side.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace engine {

// Frame times are floats and add up with rounding error; a time this close to the end of
// a pass counts as reaching it, so a 0.5 s tween at 1/60 s ends on frame 30, not 31.
inline constexpr double kTweenTimeEpsilon = 1e-6;

class TweenCore {
public:
    // std::invalid_argument for a negative or non-finite duration.
    TweenCore(float duration, Ease ease);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- settings ---
    Ease ease;
    bool unscaled = false;
    bool snapping = false;
    bool relative = false;
    bool autoKill = true;
    // Once, at the end of the last pass; and at the end of every pass.
    void SetOnComplete(std::function<void()> callback) { Callbacks().onComplete = std::move(callback); }
    void SetOnStepComplete(std::function<void()> callback) {
        Callbacks().onStepComplete = std::move(callback);
    }

    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    // −1 for endless; 0 counts as 1. std::invalid_argument below −1; std::logic_error for an
    // endless tween inside a sequence or a change of timing once nested.
    void SetLoops(int loops, LoopType type);
    void SetDelay(float seconds);
    // Kills the tween, without touching the object, once the object is destroyed.
    void SetTarget(const Object& target);
    // The object the tween's own getter and setter write to; fixed at creation, unlike the
    // target, so replacing the target cannot leave the tween writing to a destroyed object.
    void SetSubject(const Object& subject);
    // A sequence bound to no object of its own, whose tweens are all bound, also dies with
    // the last of their objects: it has nothing left to play. One given an object of its own
    // lives as long as that object, as any tween does.
    bool TargetAlive() const {
        if ((target_ && !target_->alive) || (subject_ && !subject_->alive)) return false;
        if (holdsTweens_ && !target_ && !subject_) [[unlikely]]
            return ContentsAlive();
        return true;
    }
    // Whether the tween lives only as long as some object does.
    bool bound() const { return target_ || subject_ || BoundByContents(); }
    // The bound object while it lives; callbacks' errors are logged against it.
    const Object* targetObject() const { return target_ && target_->alive ? target_->object : nullptr; }

    // --- state ---
    bool started() const { return started_; }
    bool complete() const { return complete_; }
    bool killed() const { return killed_; }
    bool playing() const { return playing_; }
    bool endless() const { return loops_ < 0; }
    bool nested() const { return parent_ != nullptr; }
    int completedLoops() const;
    // Delay plus every pass; infinity for endless tweens.
    double fullDuration() const;
    TweenCore& Root();
    const TweenCore& Root() const;

    // --- control (the handle refuses these for a nested tween: its sequence drives it) ---
    void Play();
    void Pause();
    void Rewind();
    void Restart();
    // As if the remaining time passed in one frame; nothing for endless tweens.
    void Complete();
    void Kill();

    // From-tweens: the end value becomes the start, applied at once, and the tween runs to
    // the value the target has now. std::logic_error for kinds that have no such value.
    virtual void ApplyFrom(bool relativeToCurrent);

    // Moves this tween to `time` seconds from its beginning (delay included). Forward moves
    // fire callbacks when `callbacks`; backward moves never do.
    void GotoTime(double time, bool callbacks);
    // Adds one frame's time (the manager's step, dt > 0). Most frames stay inside the pass
    // the last step ended in; those only show the new progress, which is what GotoTime
    // would do for them, without its checks for starts, pass ends and the tween's end.
    void Advance(double dt) {
        const double newTime = time_ + dt;
        if (passLoop_ >= 0 && !complete_ && !killed_ && newTime > time_) {
            const double active = newTime - delay_;
            if (active + kTweenTimeEpsilon < passEnd_) {
                time_ = newTime;
                RenderPass(passLoop_, FractionIn(passLoop_, active), true);
                return;
            }
        }
        GotoTime(newTime, true);
    }

    // Runs game code under the guard; an error is logged against the bound object and
    // kills this tween (only this one).
    template <typename F>
    void RunGuarded(std::string_view step, F&& fn) {
        const Object* target = targetObject();
        const bool ok = target ? Guarded(target, step, fn) : Guarded("a tween", step, fn);
        if (!ok) Kill();
    }

    // Bookkeeping of the manager and of sequences.
    int createdFrame = 0;
    void SetParent(TweenCore* parent) { parent_ = parent; }
    double time() const { return time_; }
    void ResetToStart();

protected:
    // Takes start values when the tween first runs.
    virtual void Startup() = 0;
    // Shows the eased progress of pass `loop` (0 at its start, 1 at its end; eases may
    // overshoot). `callbacks` says whether nested tweens may fire theirs.
    virtual void Render(long long loop, float eased, bool callbacks) = 0;
    virtual void OnKilled() {}
    virtual bool ContentsAlive() const { return true; }
    virtual bool BoundByContents() const { return false; }
    void RequireNotStarted(std::string_view what) const;
    // True once this tween was killed or its root was moved by a control call.
    bool Interrupted(std::uint64_t version) const;
    void SetPassDuration(float seconds) {
        duration_ = seconds;
        passLoop_ = -1;
    }
    std::uint64_t rootVersion() const { return Root().version_; }
    // Sequences, once they hold a tween; plain tweens then skip the virtual check.
    void SetHoldsTweens() { holdsTweens_ = true; }

private:
    struct CallbackSlots;
    // `fraction` is the linear progress through pass `loop`, 0..1.
    void RenderPass(long long loop, double fraction, bool callbacks) {
        const bool backwards = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
        const auto f = static_cast<float>(backwards ? 1.0 - fraction : fraction);
        Render(loop, EvaluateEase(ease, f), callbacks);
    }
    long long LoopAt(double activeTime) const;
    double FractionIn(long long loop, double activeTime) const {
        if (duration_ <= 0) return 1;
        return std::clamp((activeTime - static_cast<double>(loop) * duration_) / duration_, 0.0, 1.0);
    }
    void FireCallback(std::function<void()> CallbackSlots::*slot, std::string_view step);

    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    std::shared_ptr<ObjectControl> target_;
    std::shared_ptr<ObjectControl> subject_;

    double time_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool playing_ = true;
    bool holdsTweens_ = false;
    // The pass the last forward step ended inside, when the next step may stay in it without
    // reaching the tween's end; -1 when the next step must take the full way.
    long long passLoop_ = -1;
    // Active times below this are surely still in that pass: its end, less a margin far wider
    // than rounding, so a step near the end takes the full way and sees the end exactly.
    double passEnd_ = 0;
    // Bumped by every control call, so a callback that restarts or completes its own
    // tween ends the step that called it.
    std::uint64_t version_ = 0;
    TweenCore* parent_ = nullptr;
    // Kept apart from the state every frame reads, so that a frame's walk over many tweens
    // touches less memory; most tweens have no callbacks at all.
    struct CallbackSlots {
        std::function<void()> onComplete;
        std::function<void()> onStepComplete;
    };
    CallbackSlots& Callbacks();
    std::unique_ptr<CallbackSlots> callbacks_;
};

}  // namespace engine
