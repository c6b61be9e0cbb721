#pragma once
// Tuning kept with a dancer's hips for hip-to-hip contacts; nothing reads it yet.
#include "engine/core/component.h"
#include "engine/core/transform.h"

class AssHitController : public engine::Component {
public:
    engine::Ref<engine::Transform> FatGuyAss;
    engine::Ref<engine::Transform> AliceAss;
    float minThreshold = 0;
    float maxThreshold = 0;

    void hjk() {}
};
