#pragma once
// The player of `--autoplay`: it looks at the screen (engine::ReadScreen) and plays through
// the input queue only, as a person's pointer would, never calling into the game. It waits
// for a stretch's markers to come up, draws a smooth loop from each for about 1.5 s, and in
// the finale, once the tap hint shows, taps several times a second until the level's end
// screen brings up a new button, which it presses. See docs/autoplay.md.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/ui/screen_reading.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

struct AutoplayOptions {
    // Stop once this many levels are finished: the end button pressed and the next scene
    // loaded. Empty: play on for ever.
    std::optional<int> levels;
    // Varies the drawn moves; the game's own random stream is never touched, so a recorded
    // session replays without the bot.
    std::uint64_t seed = 0;
};

class AutoplayBot {
public:
    // How a person plays, in seconds of unscaled (real) time.
    static constexpr double kReactionSeconds = 0.4;       // a marker is seen before it is grabbed
    static constexpr double kDragSeconds = 1.5;           // one drawn move
    static constexpr double kPauseSeconds = 0.25;         // between two gestures
    static constexpr double kRedragSeconds = 7.0;         // a marker still up asks for a new move
    static constexpr double kTapPeriodSeconds = 1 / 6.0;  // six taps a second in the finale
    static constexpr double kTapHoldSeconds = 0.06;
    static constexpr double kIdleTapSeconds = 10.0;     // nothing to drag for this long: tap anyway
    static constexpr double kButtonDelaySeconds = 0.6;  // an end screen is read before pressing

    AutoplayBot(engine::Engine& engine, AutoplayOptions options);
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Once per frame, before the input is sampled (install with InputState::SetFeeder).
    void Feed(engine::InputState& input);
    engine::InputState::Feeder AsFeeder();

    int levelsFinished() const { return levelsFinished_; }
    bool done() const { return done_; }

private:
    struct Marker {
        bool visible = false;
        bool needsMove = false;
        double visibleSince = 0;
        double lastMoveEnd = -1e9;
        engine::Vector2 center{0, 0};
    };
    struct Gesture {
        enum class Kind { Drag, Tap } kind = Kind::Drag;
        std::string marker;  // the dragged marker, for Drag
        double start = 0;
        double duration = 0;
        engine::Vector2 origin{0, 0};
        engine::Vector2 out{0, 1};  // the loop's far side lies this way
        float radius = 0;
        bool clockwise = false;
        bool endButton = false;
    };

    void OnSceneLoaded();
    void Look(const std::vector<engine::ScreenItem>& screen, double now);
    void Continue(engine::InputState& input, double now);
    void StartDrag(const std::string& name, double now);
    void StartTap(engine::Vector2 at, double now, bool endButton);
    engine::Vector2 DragPoint(const Gesture& g, double t) const;
    engine::Vector2 SafeTapPoint(const std::vector<engine::ScreenItem>& screen) const;
    float NextUnit();  // in [0, 1), from the bot's own generator
    engine::Vector2 Clamp(engine::Vector2 p) const;
    static engine::Vector2 Rounded(engine::Vector2 p);

    engine::Engine& engine_;
    AutoplayOptions options_;
    std::uint64_t random_;
    engine::EventConnection sceneLoaded_;

    std::vector<engine::ScreenItem> screen_;  // the last look
    std::vector<std::pair<const std::string*, engine::Vector2>> seen_;
    std::map<std::string, Marker> markers_;
    std::optional<Gesture> gesture_;
    bool pressed_ = false;  // the gesture's press went in
    engine::Vector2 lastPoint_{0, 0};
    double readyAt_ = 0;  // no new gesture before this
    bool finale_ = false;
    std::vector<std::string> buttonsBeforeFinale_;
    std::optional<double> endButtonSeenAt_;
    double lastMarkerSeen_ = 0;
    double nextTap_ = 0;
    bool pressedEndButton_ = false;
    int levelsFinished_ = 0;
    bool done_ = false;
    bool sceneChanged_ = true;
};

}  // namespace app
