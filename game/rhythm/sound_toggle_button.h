#pragma once
// The HUD's sound on/off button: ToggleSound (its button's click) switches music and effects
// together and stores the choice; at start the stored choice and volumes are applied. The
// choice lives in the config service's SoundSettings copy when the scene has one, else in
// the stored preference "soundOn".
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class SoundToggleButton : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    static constexpr const char* kSoundOnKey = "soundOn";

    void ToggleSound();
    bool IsSoundOn() const { return _soundOn; }
    // True while the pointer is over a live sound button, so tap counters (the finale) can
    // leave a press of it out.
    static bool IsUnderPointer();

protected:
    void Start() override;

private:
    void Apply();
    bool _soundOn = true;
    static inline engine::Ref<SoundToggleButton> _live;
};
