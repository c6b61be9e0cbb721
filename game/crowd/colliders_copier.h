#pragma once
// Gives this dancer the main dancer's capsule sizes (radius and height) at start.
#include "engine/core/component.h"
#include "engine/physics/capsule_collider.h"

class CollidersCopier : public engine::Component {
public:
    engine::Ref<engine::CapsuleCollider> mainGreenCapsuleCollider;
    engine::Ref<engine::CapsuleCollider> mainRedCapsuleCollider;
    engine::Ref<engine::CapsuleCollider> thisGreenCapsuleCollider;
    engine::Ref<engine::CapsuleCollider> thisRedCapsuleCollider;

protected:
    void Start() override;
};
