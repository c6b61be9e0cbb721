#pragma once
// The primary pointer and the keyboard, sampled once per frame. Drivers queue raw events;
// the frame loop samples them in its input phase.
#include <functional>
#include <vector>

#include "engine/core/key_code.h"
#include "engine/core/math.h"

namespace engine {

struct RawInputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Key };
    Kind kind;
    Vector2 position{0, 0};
    KeyCode key = KeyCode::None;
};

class InputState {
public:
    void Queue(const RawInputEvent& event) { queued_.push_back(event); }
    // Called once per frame by the engine; `feeder` (a script player, a window) may queue
    // more events first.
    void Sample();
    using Feeder = std::function<void(InputState&)>;
    void SetFeeder(Feeder feeder) { feeder_ = std::move(feeder); }
    // Sees every event that a sample takes, in the order taken, whoever queued it (a
    // recorder of the session).
    using Observer = std::function<void(const RawInputEvent&)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;
    bool pointerUp = false;  // went up this frame
    Vector2 pointerPosition{0, 0};
    std::vector<KeyCode> keysDown;  // went down this frame
    std::vector<KeyCode> keysHeld;

private:
    std::vector<RawInputEvent> queued_;
    Feeder feeder_;
    Observer observer_;
};

class Input {
public:
    // Button 0 is the primary pointer (mouse or first touch); other buttons are never down.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left of the screen; z is 0.
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool anyKeyDown();
    // Tests and drivers: queue an event for the next frame's sample.
    static void Inject(const RawInputEvent& event);
};

}  // namespace engine
