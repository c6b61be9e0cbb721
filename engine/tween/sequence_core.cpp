/*
 * Keeps tweens sorted by start time and shows them at a position on a shared timeline. Insert
 * places a tween and stretches the timeline; Render compares the new position with the last one
 * shown to choose a direction, then hands each tween its own local time. Building is possible only
 * until the sequence, or the outermost one holding it, has started.
 */
#include "engine/tween/sequence_core.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

SequenceCore::SequenceCore() : TweenCore(0.f, Ease::Linear) {}

SequenceCore::~SequenceCore() {
    // Handles to the inner tweens may outlive the sequence: they read as dead, not nested.
    for (auto& e : entries_) {
        e.tween->Kill();
        e.tween->SetParent(nullptr);
    }
}

void SequenceCore::RequireOpen() const {
    if (started() || Root().started()) throw std::logic_error("a sequence cannot change once it has started");
    if (killed()) throw std::logic_error("the sequence has been killed");
}

void SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
    RequireOpen();
    if (!std::isfinite(at) || at < 0)
        throw std::invalid_argument(
            fmt::format("a sequence position must be a non-negative number of seconds, got {}", at));
    if (!tween) throw std::logic_error("cannot add an empty tween handle to a sequence");
    if (tween->killed()) throw std::logic_error("cannot add a dead tween to a sequence");
    if (tween->nested()) throw std::logic_error("the tween is already in a sequence");
    if (tween->started()) throw std::logic_error("cannot add a tween that has already run to a sequence");
    if (tween->endless()) throw std::logic_error("an endless tween cannot play inside a sequence");
    // The tween is not nested, so if it holds this sequence it is this sequence's root.
    if (&Root() == tween.get()) throw std::logic_error("a sequence cannot contain itself");
    const double length = tween->fullDuration();
    tween->SetParent(this);
    // The search stops after equal starts, so tweens at the same time keep their insertion order:
    // a new one at 1 among starts 0, 1, 1, 2 goes fourth.
    const auto place = std::upper_bound(entries_.begin(), entries_.end(), at,
                                        [](double t, const Entry& e) { return t < e.start; });
    entries_.insert(place, Entry{std::move(tween), at, length});
    lastInsertedAt_ = at;
    SetHoldsTweens();
    // The timeline only grows here: at duration 3, a 1-second tween at 1 leaves it at 3, while a
    // 2-second one at 2.5 makes it 4.5.
    SetPassDuration(static_cast<float>(std::max<double>(duration(), at + length)));
}

void SequenceCore::AppendInterval(float seconds) {
    RequireOpen();
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(
            fmt::format("a sequence interval must be a non-negative number of seconds, got {}", seconds));
    // The interval counts as the last thing added: after 2 seconds of content, a 1-second interval
    // makes Join place at 2 and Append at 3.
    lastInsertedAt_ = duration();
    SetPassDuration(duration() + seconds);
}

void SequenceCore::Render(long long, float eased, bool callbacks) {
    const double position = static_cast<double>(eased) * duration();
    // Taken before an inner tween runs and compared after each. On an interruption Render leaves
    // at once, without overwriting position_.
    const std::uint64_t v = rootVersion();
    // An equal position counts as forwards, so the first showing at 0 still reaches tweens that
    // start at 0.
    if (position >= position_) {
        for (auto& e : entries_) {
            if (position < e.start) break;
            TweenCore& t = *e.tween;
            if (t.killed()) continue;
            if (!t.TargetAlive()) {
                t.Kill();
                continue;
            }
            // Tweens already passed are held at their end, so one large step still finishes them:
            // start 1, length 2, position 5 gives local time 2.
            const double local = std::min(position - e.start, e.length);
            t.RunGuarded("tween update", [&] { t.GotoTime(local, callbacks); });
            if (Interrupted(v)) return;
        }
    } else {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            TweenCore& t = *it->tween;
            if (t.killed()) continue;
            if (!t.TargetAlive()) {
                t.Kill();
                continue;
            }
            if (position < it->start) {
                // Only tweens that have moved are reset; those never reached are left alone. The
                // complete() test also catches one that ended with its time still at 0.
                if (t.time() > 0 || t.complete()) t.RunGuarded("tween update", [&] { t.ResetToStart(); });
            } else {
                const double local = std::min(position - it->start, it->length);
                // Callbacks are off whenever the timeline moves backwards, whatever the caller
                // passed.
                t.RunGuarded("tween update", [&] { t.GotoTime(local, false); });
            }
            if (Interrupted(v)) return;
        }
    }
    position_ = position;
}

void SequenceCore::OnKilled() {
    for (auto& e : entries_) e.tween->Kill();
}

bool SequenceCore::ContentsAlive() const {
    // An unbound tween (a plain value) may still play, and so may one whose object lives,
    // even if an error stopped it: the sequence then plays on as before.
    if (!BoundByContents()) return true;
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.tween->TargetAlive(); });
}

bool SequenceCore::BoundByContents() const {
    // The empty check matters because all_of is true for an empty list; an empty sequence counts
    // as unbound and therefore alive.
    return !entries_.empty() &&
           std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.tween->bound(); });
}

}  // namespace engine
