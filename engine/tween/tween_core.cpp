/*
 * Turns a tween's running time into a pass and a progress within it, and shows that through
 * Render. GotoTime is the full way: it waits out the delay, calls Startup once, plays the pass
 * boundaries crossed and ends the tween. When a step stops inside a pass with more to follow, it
 * stores that pass and its end, so Advance can skip GotoTime until then; changes of timing clear
 * this. Rewind, Restart and Complete bump a version that a running step compares after game code
 * ran, so it stops once a callback has moved the tween.
 */
#include "engine/tween/tween_core.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

void CheckSeconds(float seconds, const char* what) {
    // NaN needs the isfinite test, because NaN < 0 is false.
    if (!std::isfinite(seconds) || seconds < 0.f)
        throw std::invalid_argument(
            fmt::format("tween {} must be a non-negative number of seconds, got {}", what, seconds));
}

}  // namespace

TweenCore::TweenCore(float duration, Ease easeValue) : ease(easeValue), duration_(duration) {
    CheckSeconds(duration, "duration");
}

TweenCore::~TweenCore() = default;

void TweenCore::SetLoops(int loops, LoopType type) {
    if (loops < -1)
        throw std::invalid_argument(
            fmt::format("tween loops must be -1 (endless) or a count, got {}", loops));
    if (loops == 0) loops = 1;
    // Passing the same count again is allowed, so a nested tween can still change its loop type.
    if (parent_) {
        if (loops < 0) throw std::logic_error("an endless tween cannot play inside a sequence");
        if (loops != loops_)
            throw std::logic_error("the loop count of a tween is fixed once it is in a sequence");
    }
    loops_ = loops;
    loopType_ = type;
    // The stored pass end may no longer hold, so the next Advance must go through GotoTime.
    passLoop_ = -1;
}

void TweenCore::SetDelay(float seconds) {
    CheckSeconds(seconds, "delay");
    if (parent_ && seconds != delay_)
        throw std::logic_error("the delay of a tween is fixed once it is in a sequence");
    delay_ = seconds;
    passLoop_ = -1;
}

void TweenCore::SetTarget(const Object& target) {
    target_ = target.control();
}

void TweenCore::SetSubject(const Object& subject) {
    subject_ = subject.control();
}

int TweenCore::completedLoops() const {
    // LoopAt stops at the last pass index: three 1 s loops at time 3 give 2, while 3 are done.
    if (complete_ && !endless()) return loops_;
    if (duration_ <= 0) return 0;
    return static_cast<int>(
        std::min<long long>(LoopAt(std::max(0.0, time_ - delay_)), std::numeric_limits<int>::max()));
}

double TweenCore::fullDuration() const {
    if (endless()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

TweenCore& TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

const TweenCore& TweenCore::Root() const {
    const TweenCore* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void TweenCore::Play() {
    if (!killed_) playing_ = true;
}

void TweenCore::Pause() {
    playing_ = false;
}

void TweenCore::ResetToStart() {
    passLoop_ = -1;
    // started_ stays set, so a replay keeps the start values first taken. A tween that never ran
    // has shown nothing, so only its time is reset.
    if (started_)
        GotoTime(0, false);
    else
        time_ = 0;
    // GotoTime clears this only for a time before the end, which a tween without length does not
    // have.
    complete_ = false;
}

void TweenCore::Rewind() {
    if (killed_) return;
    ++version_;
    playing_ = false;
    ResetToStart();
}

void TweenCore::Restart() {
    if (killed_) return;
    ++version_;
    ResetToStart();
    playing_ = true;
}

void TweenCore::Complete() {
    if (killed_ || endless() || complete_) return;
    // Bumped before the jump: a step that is calling this from a callback then stops, while the
    // jump itself reads the new number and runs through.
    ++version_;
    GotoTime(fullDuration(), true);
}

void TweenCore::Kill() {
    if (killed_) return;
    // Set before OnKilled, so a Kill from in there returns at once.
    killed_ = true;
    playing_ = false;
    passLoop_ = -1;
    OnKilled();
}

void TweenCore::ApplyFrom(bool) {
    throw std::logic_error("only value tweens have a from form");
}

void TweenCore::RequireNotStarted(std::string_view what) const {
    // The root counts too: a nested tween not yet reached is already fixed once its sequence has
    // run.
    if (started_ || Root().started_)
        throw std::logic_error(fmt::format("{} must be set before the tween first runs", what));
}

bool TweenCore::Interrupted(std::uint64_t version) const {
    const TweenCore& root = Root();
    return killed_ || root.killed_ || root.version_ != version;
}

long long TweenCore::LoopAt(double active) const {
    if (duration_ <= 0) return endless() ? 0 : loops_ - 1;
    // With three 0.5 s passes, 0.9999995 s already gives pass 2, and 1.5 s gives 3, which is cut
    // to 2, the last index.
    auto k = static_cast<long long>(std::floor((active + kTweenTimeEpsilon) / duration_));
    if (!endless()) k = std::min<long long>(k, loops_ - 1);
    return std::max<long long>(k, 0);
}

TweenCore::CallbackSlots& TweenCore::Callbacks() {
    if (!callbacks_) callbacks_ = std::make_unique<CallbackSlots>();
    return *callbacks_;
}

void TweenCore::FireCallback(std::function<void()> CallbackSlots::*slot, std::string_view step) {
    if (!callbacks_) return;
    std::function<void()>& callback = (*callbacks_).*slot;
    if (!callback) return;
    // Moved out while it runs: the callback may replace itself.
    std::function<void()> running = std::move(callback);
    RunGuarded(step, running);
    // Put back unless the callback set a new one, so it fires again on later passes or after a
    // restart.
    if (!callback) callback = std::move(running);
}

void TweenCore::GotoTime(double newTime, bool callbacks) {
    if (killed_) return;
    passLoop_ = -1;
    const double full = fullDuration();
    newTime = std::clamp(newTime, 0.0, full);
    // A running tween whose loops were cut below the time it has played ends on its next step.
    const double oldTime = std::min(time_, full);
    bool justStarted = false;
    if (!started_) {
        // A tween first runs once its delay is over (or at once when it has no length at all).
        if (!(newTime > delay_ || newTime >= full)) {
            time_ = newTime;
            return;
        }
        // Start values are taken here and not at creation, so changes made to the object during
        // the delay count.
        started_ = true;
        justStarted = true;
        Startup();
        if (killed_) return;
    }
    time_ = newTime;

    const std::uint64_t v = Root().version_;
    const double d = duration_;
    const bool finite = !endless();
    const double total = finite ? d * loops_ : std::numeric_limits<double>::infinity();
    const double a = justStarted ? 0.0 : std::max(0.0, oldTime - delay_);
    double b = std::max(0.0, newTime - delay_);
    // Moves a time within rounding of the end onto it, so the tests below can compare exactly:
    // 0.4999995 of 0.5 s becomes 0.5.
    if (finite && b + kTweenTimeEpsilon >= total) b = total;
    // Lets a tween finish without moving: at 3.2 s of five 1 s loops, a cut to two makes both a
    // and b 2.
    const bool reachesEnd = finite && b >= total && !complete_;

    if (b < a) {
        // Backwards (rewinds, yoyo sequences): straight to the new state, no callbacks.
        if (b < total) complete_ = false;
        const long long k = LoopAt(b);
        RenderPass(k, d > 0 ? FractionIn(k, b) : 0.0, false);
        return;
    }
    if (!(b > a || justStarted || reachesEnd)) return;

    if (d <= 0 && !finite) {
        // An endless tween without length sits at its end and counts a pass per frame.
        RenderPass(0, 1.0, callbacks);
        if (callbacks && !Interrupted(v)) FireCallback(&CallbackSlots::onStepComplete, "OnStepComplete");
        return;
    }
    const long long kb = LoopAt(b);
    // With 0.5 s passes, a step from 0.4 to 1.2 s ends passes 0 and 1, firing OnStepComplete
    // twice, then shows pass 2 at 0.4.
    if (callbacks) {
        // Every pass boundary crossed on the way counts, with the time left over carried on.
        for (long long k = LoopAt(a); k < kb; ++k) {
            RenderPass(k, 1.0, true);
            if (Interrupted(v)) return;
            FireCallback(&CallbackSlots::onStepComplete, "OnStepComplete");
            if (Interrupted(v)) return;
            RenderPass(k + 1, 0.0, false);
            if (Interrupted(v)) return;
        }
    }
    // Set before showing the pass, so that whatever the step's code changes in the timing
    // sends the next step the full way again.
    if (d > 0 && (!finite || kb < loops_ - 1)) {
        // A step ending in pass 1 of 0.5 s passes stores an end just under 1 s. The last pass of a
        // finite tween is left out, because only the full way can complete it.
        passLoop_ = kb;
        passEnd_ = static_cast<double>(kb + 1) * d * (1.0 - 1e-12);
    }
    RenderPass(kb, FractionIn(kb, b), callbacks);
    if (Interrupted(v)) return;

    if (finite && b >= total && !complete_) {
        complete_ = true;
        if (callbacks) {
            FireCallback(&CallbackSlots::onStepComplete, "OnStepComplete");
            if (Interrupted(v)) return;
            FireCallback(&CallbackSlots::onComplete, "OnComplete");
            if (Interrupted(v)) return;
        }
        // A nested tween is not killed here; it stays for its sequence to drive.
        if (!parent_ && autoKill && complete_) Kill();
    }
}

}  // namespace engine
