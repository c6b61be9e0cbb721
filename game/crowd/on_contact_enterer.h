#pragma once
// Knocks a crowd dancer over when a dancer's limb (layer 4) touches this collider: its
// dance stops, all its bodies are flung and it is gone 0.6 s later. A dancer that dances as
// one compound body (CompoundBody) gets its own bodies back first.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/compound_body.h"
#include "engine/physics/rigidbody.h"

class OnContactEnterer : public engine::Component {
public:
    static constexpr int kLimbLayer = 4;
    static constexpr float kImpulseScale = 3.f;
    static constexpr float kDestroyDelay = 0.6f;

    engine::Ref<engine::GameObject> alice;

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodiesArray;
    engine::Ref<engine::CompoundBody> _compound;
};
