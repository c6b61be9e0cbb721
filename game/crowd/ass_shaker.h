#pragma once
// Keeps a hip sphere collider on the pelvis bone each frame. The world-space offset is used
// as the collider's centre as it is, so this object must be neither rotated nor scaled.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"

class AssShaker : public engine::Component {
public:
    engine::Ref<engine::Transform> pelvis;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::SphereCollider> _assCollider;
};
