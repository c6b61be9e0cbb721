#pragma once
// The player's sound settings: a settings asset, so the config service keeps a run-time
// copy in the stored preferences (as JSON text under the asset's name) across launches.
#include "engine/content/data_asset.h"

class SoundSettings : public engine::DataAsset {
public:
    float musicVolume = 0.8f;   // 0 to 1
    float effectsVolume = 1.f;  // 0 to 1
    bool soundOn = true;        // the HUD's sound button
};
