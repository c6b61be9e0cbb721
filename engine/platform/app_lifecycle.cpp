/*
 * Turns app events into a paused or muted game. Handle shows each event to the observer, then
 * suspends, resumes or changes the focus mute. Suspension and focus mute have separate flags, so
 * either can end while the other lasts.
 */
#include "engine/platform/app_lifecycle.h"

#include "engine/audio/audio_system.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/core/time.h"

namespace engine {

AppLifecycle::AppLifecycle(Engine& engine) : engine_(engine) {
    // Game code may write the time scale in any frame (a speed-up sinking back to 1); the
    // pause is put back after all of it, so the next frame's game time is still 0.
    hook_ = engine_.AddPhaseHook(FramePhase::Render, [this] {
        if (suspended_ && Time::timeScale() != 0.f) Time::SetTimeScale(0.f);
    });
}

AppLifecycle::~AppLifecycle() {
    // The hook captures `this`, so it must not outlive the object.
    engine_.RemovePhaseHook(hook_);
}

void AppLifecycle::Handle(AppEvent event, InputState& input) {
    if (observer_) observer_(event);
    switch (event) {
        case AppEvent::Minimise:
        case AppEvent::Background:
            Suspend(input);
            break;
        case AppEvent::Restore:
        case AppEvent::Foreground:
            Resume();
            break;
        case AppEvent::FocusLost:
            if (PlayerPrefs::GetInt(kMuteOnFocusLossKey, 1) != 0 && !focusMuted_) {
                focusMuted_ = true;
                if (auto* audio = AudioSystem::Active()) audio->SetFocusMuted(true);
            }
            break;
        case AppEvent::FocusGained:
            // Goes by the flag and not the preference, so the mute is lifted even if the
            // preference was set to 0 in the meantime.
            if (focusMuted_) {
                focusMuted_ = false;
                if (auto* audio = AudioSystem::Active()) audio->SetFocusMuted(false);
            }
            break;
    }
}

void AppLifecycle::Suspend(InputState& input) {
    if (suspended_) return;
    suspended_ = true;
    // Must be read before the zero is written, or Resume would restore 0. The check above keeps a
    // second event, such as Background after Minimise, from saving that 0.
    savedTimeScale_ = Time::timeScale();
    Time::SetTimeScale(0.f);
    if (input.pointerHeld) input.Queue({RawInputEvent::Kind::PointerUp, input.pointerPosition});
    if (auto* audio = AudioSystem::Active()) audio->SetSuspended(true);
    PlayerPrefs::Save();
    Log::Info("paused in the background at {:.3f} s; preferences stored", engine_.time().unscaledTime);
}

void AppLifecycle::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    Time::SetTimeScale(savedTimeScale_);
    if (auto* audio = AudioSystem::Active()) audio->SetSuspended(false);
    Log::Info("back from the background at {:.3f} s", engine_.time().unscaledTime);
}

}  // namespace engine
