#pragma once
// Leaves its parent at start and sticks to the origin of the first limb collider (layer 4)
// that enters its trigger; a later limb collider takes it over the same way.
#include "engine/core/component.h"

class BarFreezer : public engine::Component {
public:
    static constexpr int kLimbLayer = 4;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
