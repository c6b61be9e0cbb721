#pragma once
// A loudspeaker's squash and stretch: wide, low and deep to narrow, tall and shallow in
// 0.33 s and back, for ever, at a fixed period that follows no tempo.
#include "engine/core/component.h"

class SpeakerBouncer : public engine::Component {
protected:
    void Start() override;
};
