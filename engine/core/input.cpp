/*
 * Turns queued raw events into pointer and key state once per frame and answers queries from the
 * current engine's state. Sample clears the one-frame flags, lets the feeder add events, then
 * applies the queue in order; the held flag and the position carry over between frames.
 */
#include "engine/core/input.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void InputState::Sample() {
    pointerDown = false;
    pointerUp = false;
    keysDown.clear();
    // Runs before the loop, so what the feeder queues counts in this same sample, after events
    // already waiting.
    if (feeder_) feeder_(*this);
    for (const RawInputEvent& e : queued_) {
        if (observer_) observer_(e);
        switch (e.kind) {
            case RawInputEvent::Kind::PointerDown:
                pointerDown = true;
                pointerHeld = true;
                pointerPosition = e.position;
                break;
            case RawInputEvent::Kind::PointerMove:
                pointerPosition = e.position;
                break;
            case RawInputEvent::Kind::PointerUp:
                pointerUp = true;
                pointerHeld = false;
                pointerPosition = e.position;
                break;
            case RawInputEvent::Kind::Key:
                keysDown.push_back(e.key);
                break;
        }
    }
    queued_.clear();
}

namespace {
InputState& I() {
    return Engine::Current().input();
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && I().pointerDown;
}
bool Input::GetMouseButton(int button) {
    // A press and release within one sample leaves pointerHeld false but pointerDown true, so a
    // quick tap still reads as held for that frame.
    return button == 0 && (I().pointerHeld || I().pointerDown);
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && I().pointerUp;
}
Vector3 Input::mousePosition() {
    return Vector3(I().pointerPosition, 0.f);
}

bool Input::GetKeyDown(KeyCode key) {
    auto& k = I().keysDown;
    return std::find(k.begin(), k.end(), key) != k.end();
}

bool Input::GetKey(KeyCode key) {
    auto& k = I().keysHeld;
    return GetKeyDown(key) || std::find(k.begin(), k.end(), key) != k.end();
}

bool Input::anyKeyDown() {
    // A pointer press counts as a key here.
    return !I().keysDown.empty() || I().pointerDown;
}

void Input::Inject(const RawInputEvent& event) {
    I().Queue(event);
}

}  // namespace engine
