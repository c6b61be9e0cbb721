/*
 * Maps the names used in content files to the rhythm components, their settable fields and one
 * callable method, plus the sound settings asset, once per process.
 */
#include "game/rhythm/rhythm_content_types.h"

#include <mutex>

#include "engine/content/asset_schema.h"
#include "engine/content/component_schema.h"
#include "game/rhythm/beat_holder.h"
#include "game/rhythm/level_music.h"
#include "game/rhythm/metronome_tweener.h"
#include "game/rhythm/sound_settings.h"
#include "game/rhythm/sound_toggle_button.h"
#include "game/rhythm/speaker_bouncer.h"

void RegisterRhythmContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        // ValidateLevelMusic looks for the names BeatHolder, _bpm, LevelMusic and music as literal
        // strings, so a rename here must be made there too.
        Register<BeatHolder>("BeatHolder").Field("_bpm", &BeatHolder::_bpm);
        // _beatHolder is left out because Awake fills it from the same object.
        Register<MetronomeTweener>("MetronomeTweener")
            .Field("_metronome", &MetronomeTweener::_metronome)
            .Field("_startPoint", &MetronomeTweener::_startPoint)
            .Field("_endPoint", &MetronomeTweener::_endPoint);
        Register<SpeakerBouncer>("SpeakerBouncer");
        Register<LevelMusic>("LevelMusic").Field("music", &LevelMusic::music);
        // Declared as a method so that content can bind a click to it by name.
        Register<SoundToggleButton>("SoundToggleButton")
            .Field("label", &SoundToggleButton::label)
            .Method("ToggleSound", &SoundToggleButton::ToggleSound);
        engine::content::RegisterAsset<SoundSettings>("SoundSettings")
            .Field("musicVolume", &SoundSettings::musicVolume)
            .Field("effectsVolume", &SoundSettings::effectsVolume)
            .Field("soundOn", &SoundSettings::soundOn);
    });
}
