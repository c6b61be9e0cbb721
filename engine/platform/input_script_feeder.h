#pragma once
// Plays an input script into a context's input: every frame, the events that have come due
// are queued before the input is sampled. Both drivers use it (a window run may play a
// script beside the real mouse and keyboard).
#include "engine/core/input.h"
#include "engine/platform/input_script.h"

namespace engine {

class Engine;

RawInputEvent ToRawInputEvent(const InputScriptEvent& event);
InputState::Feeder MakeScriptFeeder(Engine& engine, const InputScript& script);

}  // namespace engine
