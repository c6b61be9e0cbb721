#pragma once
// Keeps the spine orb near the body: within a radius of the point that keeps the spine
// bone's starting x and y and follows its current z.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

class PelvisClamper : public engine::Component {
public:
    float clampedRadius = 1;
    engine::Ref<engine::Transform> _boneSpineTransform;
    engine::Ref<engine::Transform> _orbSpineTransform;

protected:
    void Start() override;

private:
    engine::Vector3 _initialOrbSpinePosition{0, 0, 0};
};
