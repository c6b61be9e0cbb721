/*
 * Keeps one on/off choice in step with the audio system, the label and the stored settings. Start
 * loads the choice and ToggleSound flips and stores it; both end in Apply, which shows it and
 * mutes or unmutes.
 */
#include "game/rhythm/sound_toggle_button.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/player_prefs.h"
#include "engine/ui/graphic.h"
#include "game/rhythm/sound_settings.h"
#include "runtime/extensions/settings_asset_extension.h"
#include "runtime/service/config_service.h"

namespace {

engine::Ref<SoundSettings> StoredSoundSettings() {
    return Vantrel::Runtime::Service::ConfigService::Get<SoundSettings>();
}

}  // namespace

void SoundToggleButton::Start() {
    _live = engine::Ref<SoundToggleButton>(this);
    auto settings = StoredSoundSettings();
    // The settings copy wins over the preference, which counts as on when it was never set.
    _soundOn = settings ? settings->soundOn : engine::PlayerPrefs::GetInt(kSoundOnKey, 1) != 0;
    if (auto* audio = engine::AudioSystem::Active(); audio && settings)
        audio->SetVolumes(settings->musicVolume, settings->effectsVolume);
    Apply();
}

void SoundToggleButton::ToggleSound() {
    _soundOn = !_soundOn;
    // Written in both cases, but Start reads it only when there is no settings copy.
    engine::PlayerPrefs::SetInt(kSoundOnKey, _soundOn ? 1 : 0);
    // Stored at once, not only when the config service goes at exit: a phone may kill the
    // game without an exit, and the next launch reads the settings copy first.
    if (auto settings = StoredSoundSettings()) {
        settings->soundOn = _soundOn;
        Vantrel::Runtime::Extensions::SettingsAssetExtension::Save(*settings);
    } else {
        engine::PlayerPrefs::Save();
    }
    Apply();
}

void SoundToggleButton::Apply() {
    if (auto* audio = engine::AudioSystem::Active()) audio->SetMuted(!_soundOn);
    if (label) label->text = _soundOn ? "SOUND" : "MUTED";
}

// Static, so callers need no reference to the button; it asks the one that started last. A
// disabled button, or one without a Graphic, gives false.
bool SoundToggleButton::IsUnderPointer() {
    const engine::Vector3 p = engine::Input::mousePosition();
    if (!_live || !_live->isActiveAndEnabled()) return false;
    auto graphic = _live->GetComponent<engine::Graphic>();
    return graphic && graphic->ContainsScreenPoint({p.x, p.y});
}
