/*
 * Plays levels by reading the screen and queueing pointer events. Each Feed refreshes the list of
 * screen items, lets Look update what is known of the markers, and then either carries on the
 * gesture under way or chooses a new one: a press on a newly shown button, a drag from a waiting
 * marker, or a tap. Only one gesture exists at a time, and Continue takes it from press to release
 * over several frames. Scene loads arrive through a signal that counts finished levels and leaves
 * the reset to the next Feed.
 */
#include "app/autoplay_bot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/screen_reading.h"

namespace app {

namespace {

// Both sides must exceed 2, so items collapsed to nothing or to a thin line are ignored by every
// test below.
bool AutoplayHasArea(const engine::Rect& r) {
    return r.width > 2.f && r.height > 2.f;
}

// A marker: a round spot that takes a press and is no button.
bool AutoplayIsMarker(const engine::ScreenItem& item) {
    return item.touchable && item.round && !item.button && item.alpha > 0.05f && AutoplayHasArea(item.rect);
}

bool AutoplaySaysTap(const engine::ScreenItem& item) {
    if (item.text.empty() || item.alpha < 0.2f || !AutoplayHasArea(item.rect)) return false;
    // Case is folded on a copy, so "Tap to finish" matches as well as "TAP". The cast to unsigned
    // char is required: toupper has undefined behaviour for negative values, which bytes of UTF-8
    // text can be where char is signed.
    std::string upper = item.text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("TAP") != std::string::npos;
}

bool AutoplayIsPressable(const engine::ScreenItem& item) {
    return item.button && AutoplayHasArea(item.rect);
}

}  // namespace

// The seed is mixed with a constant, so the bot does not start from the bare number the game's
// generator was given. The connection captures this, which is one reason the class cannot be
// copied.
AutoplayBot::AutoplayBot(engine::Engine& engine, AutoplayOptions options)
    : engine_(engine), options_(options), random_(options.seed ^ 0x9E3779B97F4A7C15ull) {
    sceneLoaded_ = engine_.sceneLoaded.Connect([this](engine::Scene&) { OnSceneLoaded(); });
}

engine::InputState::Feeder AutoplayBot::AsFeeder() {
    return [this](engine::InputState& input) { Feed(input); };
}

float AutoplayBot::NextUnit() {
    // SplitMix64: small, and the bot's own, so the game's draws stay as they would be.
    std::uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits are kept because a float holds 24 bits exactly. The largest result is
    // 16777215/16777216, so 1 is never reached by rounding up.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void AutoplayBot::OnSceneLoaded() {
    // A load counts as a finished level only after the bot has released an end button; a restart
    // or a content reload on its own adds nothing. The rest is left to Feed, which has the input
    // queue needed to lift a finger.
    if (pressedEndButton_) {
        ++levelsFinished_;
        engine::Log::Info("Autoplay: level {} finished", levelsFinished_);
        if (options_.levels && levelsFinished_ >= *options_.levels) done_ = true;
    }
    sceneChanged_ = true;
}

void AutoplayBot::Feed(engine::InputState& input) {
    const double now = engine_.time().unscaledTime;
    // Handled ahead of the done_ test, so a finger still down at the last scene change is lifted
    // even when the bot is about to fall silent. Forgetting the old buttons matters too: a name
    // kept from the last level would hide the same end button in this one.
    if (sceneChanged_) {
        sceneChanged_ = false;
        // A finger still down from the last scene lifts: nothing there is left to hold.
        if (gesture_ && pressed_) input.Queue({engine::RawInputEvent::Kind::PointerUp, lastPoint_});
        gesture_.reset();
        pressed_ = false;
        markers_.clear();
        finale_ = false;
        buttonsBeforeFinale_.clear();
        endButtonSeenAt_.reset();
        pressedEndButton_ = false;
        lastMarkerSeen_ = now;
        readyAt_ = now + kPauseSeconds;
    }
    if (done_) return;
    // Read into the same list every frame: the look allocates nothing once the screen is known.
    engine::ReadScreen(screen_);
    const std::vector<engine::ScreenItem>& screen = screen_;
    Look(screen, now);
    // Every button seen during the play belongs to the play (restart, home); only one that
    // first shows in the finale ends the level.
    if (!finale_)
        for (const auto& item : screen)
            if (AutoplayIsPressable(item) &&
                std::find(buttonsBeforeFinale_.begin(), buttonsBeforeFinale_.end(), item.name) ==
                    buttonsBeforeFinale_.end())
                buttonsBeforeFinale_.push_back(item.name);
    // Nothing new is chosen while a gesture runs, but Look has already refreshed the markers for
    // this frame.
    if (gesture_) {
        Continue(input, now);
        return;
    }
    // The small tolerance here and below absorbs rounding in summed frame times: a moment that
    // should be exactly 0.25 s may come out a hair less and would otherwise cost one more frame.
    if (now < readyAt_ - 1e-9) return;

    if (finale_) {
        const engine::ScreenItem* fresh = nullptr;
        for (const auto& item : screen)
            if (AutoplayIsPressable(item) &&
                std::find(buttonsBeforeFinale_.begin(), buttonsBeforeFinale_.end(), item.name) ==
                    buttonsBeforeFinale_.end())
                fresh = &item;  // the topmost one
        if (fresh) {
            // The 0.6 s wait counts from the first sight of a new button. Returning in the
            // meantime also holds back the finale's taps, and if the button vanishes the count
            // starts afresh.
            if (!endButtonSeenAt_) endButtonSeenAt_ = now;
            if (now - *endButtonSeenAt_ >= kButtonDelaySeconds - 1e-9) {
                engine::Log::Info("Autoplay: pressing '{}'", fresh->text.empty() ? fresh->name : fresh->text);
                StartTap(Rounded(fresh->rect.center()), now, true);
                Continue(input, now);
            }
            return;
        }
        endButtonSeenAt_.reset();
    }

    // The markers waiting for a move, left to right.
    const std::string* next = nullptr;
    bool anyMarker = false;
    for (const auto& [name, m] : markers_) {
        if (!m.visible) continue;
        anyMarker = true;
        // A marker first seen at 10.0 s is ready at 10.4 s. Among the ready ones the smallest x
        // wins. next points at a map key, which stays put because nothing is erased before
        // StartDrag copies the name.
        if (m.needsMove && now - m.visibleSince >= kReactionSeconds - 1e-9 &&
            (!next || m.center.x < markers_.at(*next).center.x))
            next = &name;
    }
    if (next) {
        StartDrag(*next, now);
        Continue(input, now);
        return;
    }
    // Markers are up but none is ready, so the bot waits. This also keeps the finale from starting
    // while a marker is still on the screen.
    if (anyMarker) return;

    if (!finale_) {
        // The hint starts the finale at once; without it, 10 s with no marker in sight does.
        // finale_ then stays set until the next scene.
        const bool hint = std::any_of(screen.begin(), screen.end(), AutoplaySaysTap);
        if (!hint && now - lastMarkerSeen_ < kIdleTapSeconds) return;
        finale_ = true;
        engine::Log::Info("Autoplay: tapping ({})", hint ? "the tap hint is up" : "nothing else to do");
        nextTap_ = now;
    }
    if (now >= nextTap_ - 1e-9) {
        StartTap(SafeTapPoint(screen), now, false);
        // The period runs from press to press. At 60 frames a second a tap is released after 4
        // frames (0.067 s is the first step past 0.06) and the next begins at frame 10, giving six
        // a second.
        nextTap_ = now + kTapPeriodSeconds;
        Continue(input, now);
    }
}

void AutoplayBot::Look(const std::vector<engine::ScreenItem>& screen, double now) {
    // The markers up now, each name once (its first item), pointing into `screen`.
    std::vector<std::pair<const std::string*, engine::Vector2>>& seen = seen_;
    // The entries point at names inside the screen list, which the next ReadScreen refills, so
    // they are good for this call only and are cleared first.
    seen.clear();
    const auto seenAt = [&](const std::string& name) {
        return std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return *s.first == name; });
    };
    for (const auto& item : screen)
        if (AutoplayIsMarker(item) && seenAt(item.name) == seen.end())
            seen.emplace_back(&item.name, item.rect.center());
    // A marker that leaps within one frame while nobody holds it was put back to come up
    // again for a new stretch; a drawn loop only glides.
    const float leap = 0.12f * static_cast<float>(engine_.screenHeight);
    for (auto& [namePointer, center] : seen) {
        const std::string& name = *namePointer;
        Marker& m = markers_[name];
        // The dragged marker is exempt from the leap and redrag tests, since it may move with the
        // bot's own finger.
        const bool held = gesture_ && gesture_->kind == Gesture::Kind::Drag && gesture_->marker == name;
        if (!m.visible) {
            m.visible = true;
            m.needsMove = true;
            m.visibleSince = now;
        } else if (!held) {
            const engine::Vector2 d = center - m.center;
            if (!m.needsMove && std::sqrt(d.x * d.x + d.y * d.y) > leap) {
                m.needsMove = true;
                m.visibleSince = now;
            }
            // Still up long after its move: the next stretch wants this limb again.
            if (!m.needsMove && now - m.lastMoveEnd >= kRedragSeconds) {
                m.needsMove = true;
                // Dating the sighting back by the reaction time makes the marker ready in this
                // very Feed. For a leap the bot reacts anew and waits the full 0.4 s.
                m.visibleSince = now - kReactionSeconds;
            }
        }
        m.center = center;
    }
    for (auto& [name, m] : markers_)
        if (seenAt(name) == seen.end()) m.visible = false;
    if (!seen.empty()) lastMarkerSeen_ = now;
}

void AutoplayBot::StartDrag(const std::string& name, double now) {
    Marker& m = markers_.at(name);
    m.needsMove = false;
    Gesture g;
    g.kind = Gesture::Kind::Drag;
    g.marker = name;
    g.start = now;
    g.duration = kDragSeconds;
    g.origin = Rounded(m.center);
    const float w = static_cast<float>(engine_.screenWidth);
    const float h = static_cast<float>(engine_.screenHeight);
    // Outwards and a little up or down, so a limb swings away from the body.
    const float side = g.origin.x < w * 0.5f ? -1.f : 1.f;
    // The sideways part is at least 0.6 long, so the division below never meets zero. Braces
    // evaluate left to right, which fixes the order of the draws, so a seed gives the same numbers
    // each time.
    engine::Vector2 out{side * (0.6f + 0.4f * NextUnit()), 0.9f * (NextUnit() * 2.f - 1.f)};
    const float len = std::sqrt(out.x * out.x + out.y * out.y);
    g.out = {out.x / len, out.y / len};
    // On a 1080 by 1920 screen this gives 91.8 pixels times 0.8 to 1.2, so about 73 to 110. The
    // far side of the loop lies twice that from the marker.
    g.radius = 0.085f * std::min(w, h) * (0.8f + 0.4f * NextUnit());
    g.clockwise = NextUnit() < 0.5f;
    gesture_ = g;
    pressed_ = false;
}

void AutoplayBot::StartTap(engine::Vector2 at, double now, bool endButton) {
    Gesture g;
    g.kind = Gesture::Kind::Tap;
    g.start = now;
    g.duration = kTapHoldSeconds;
    g.origin = at;
    g.endButton = endButton;
    gesture_ = g;
    pressed_ = false;
}

engine::Vector2 AutoplayBot::DragPoint(const Gesture& g, double t) const {
    const double x = std::clamp(t / g.duration, 0.0, 1.0);
    const double u = x * x * (3 - 2 * x);  // eases in and out, as a hand does
    const double angle = 2 * std::numbers::pi * u;
    const float sign = g.clockwise ? -1.f : 1.f;
    const engine::Vector2 across{-g.out.y * sign, g.out.x * sign};
    // A circle that starts and ends under the finger: the recorded loop closes on itself.
    const float s = static_cast<float>(std::sin(angle)) * g.radius;
    const float c = static_cast<float>(1 - std::cos(angle)) * g.radius;
    return Rounded(Clamp({g.origin.x + across.x * s + g.out.x * c, g.origin.y + across.y * s + g.out.y * c}));
}

void AutoplayBot::Continue(engine::InputState& input, double now) {
    Gesture& g = *gesture_;
    using Kind = engine::RawInputEvent::Kind;
    if (!pressed_) {
        pressed_ = true;
        lastPoint_ = g.origin;
        input.Queue({Kind::PointerDown, g.origin});
        // The press takes a frame of its own, so down and up are never queued in the same call,
        // however long that frame was.
        return;
    }
    const double t = now - g.start;
    if (t < g.duration - 1e-9) {
        if (g.kind == Gesture::Kind::Drag) {
            const engine::Vector2 p = DragPoint(g, t);
            // Points are whole pixels, so the slow start and end of a loop often give the same
            // point twice, and then no event is sent.
            if (p.x != lastPoint_.x || p.y != lastPoint_.y) input.Queue({Kind::PointerMove, p});
            lastPoint_ = p;
        }
        return;
    }
    // The end is computed from the full duration, not from now, so the loop closes even when the
    // last frame overshoots.
    const engine::Vector2 end = g.kind == Gesture::Kind::Drag ? DragPoint(g, g.duration) : g.origin;
    input.Queue({Kind::PointerUp, end});
    if (g.kind == Gesture::Kind::Drag) {
        if (auto it = markers_.find(g.marker); it != markers_.end()) it->second.lastMoveEnd = now;
        // Only drags are followed by the pause; taps are paced by nextTap_. lastMoveEnd starts the
        // 7 s after which the same marker is dragged again.
        readyAt_ = now + kPauseSeconds;
    }
    if (g.endButton) pressedEndButton_ = true;
    gesture_.reset();
    pressed_ = false;
}

// Tries spots in the upper half until one lies on no button and no marker. At 1080 by 1920 the
// first is (540, 672). If all four are covered, the first is used anyway.
engine::Vector2 AutoplayBot::SafeTapPoint(const std::vector<engine::ScreenItem>& screen) const {
    const float w = static_cast<float>(engine_.screenWidth);
    const float h = static_cast<float>(engine_.screenHeight);
    static constexpr float kCandidates[][2] = {{0.5f, 0.35f}, {0.5f, 0.25f}, {0.35f, 0.35f}, {0.65f, 0.35f}};
    for (const auto& c : kCandidates) {
        const engine::Vector2 p = Rounded({c[0] * w, c[1] * h});
        const bool onButton = std::any_of(screen.begin(), screen.end(), [&](const engine::ScreenItem& item) {
            return (item.button || AutoplayIsMarker(item)) && item.rect.Contains(p);
        });
        if (!onButton) return p;
    }
    return Rounded({kCandidates[0][0] * w, kCandidates[0][1] * h});
}

// Keeps a loop begun near an edge on the screen by flattening it there. The screen must be at
// least 16 pixels each way, as std::clamp needs its low bound not above its high one.
engine::Vector2 AutoplayBot::Clamp(engine::Vector2 p) const {
    const float margin = 8.f;
    return {std::clamp(p.x, margin, static_cast<float>(engine_.screenWidth) - margin),
            std::clamp(p.y, margin, static_cast<float>(engine_.screenHeight) - margin)};
}

engine::Vector2 AutoplayBot::Rounded(engine::Vector2 p) {
    return {std::round(p.x), std::round(p.y)};
}

}  // namespace app
