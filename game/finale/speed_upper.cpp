/*
 * Lets taps push the global time scale up while a second per-frame step pulls it back towards 1.
 * Both test isVictory on each frame, so setting it stops them without unsubscribing, and whoever
 * sets the time scale afterwards is not overruled.
 */
#include "game/finale/speed_upper.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "game/rhythm/sound_toggle_button.h"

void SpeedUpper::IncreaseTimeScale() {
    auto ticks = engine::UpdateAsObservable(*this);
    ticks
        .Filter([this](const engine::Unit&) {
            return !isVictory && engine::Input::GetMouseButtonDown(0) && !SoundToggleButton::IsUnderPointer();
        })
        .Subscribe(
            [this](const engine::Unit&) { engine::Time::SetTimeScale(engine::Time::timeScale() + speedUp); })
        .AddTo(*this);
    ticks.Filter([this](const engine::Unit&) { return !isVictory; })
        .Subscribe([this](const engine::Unit&) {
            // With slowDown 0.1, a scale of 1.3 becomes 1.2.
            TimeScale = engine::Time::timeScale();
            // One step may dip below 1 (1.05 - 0.1); the next lifts it back.
            engine::Time::SetTimeScale(TimeScale <= 1.f ? 1.f : TimeScale - slowDown);
        })
        .AddTo(*this);
}
