#pragma once
// A crowd dancer's hip collider: a touch from a dancer's limb (layer 4) plays a burst of
// hearts, and any bad hit of the main dancer switches every crowd dancer to broken hearts
// for good. All crowd dancers listen to the one striker on "RedCollider (1)".
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"

class AliceStriker;

class AssCollisionObservable : public engine::Component {
public:
    static constexpr int kLimbLayer = 4;
    static constexpr const char* kStrikerObjectName = "RedCollider (1)";

    engine::Ref<engine::GameObject> thisAlice;
    engine::Ref<engine::SphereCollider> assSphereCollider;
    engine::Ref<engine::ParticleSystem> heartParticleSystem;
    engine::Ref<engine::ParticleSystem> brokenHeartParticleSystem;
    engine::Ref<AliceStriker> aliceStriker;
    // Set by a shadow dancer's striker while it touches this collider: no hearts meanwhile.
    bool isRed = false;

    void EnableOnlyBrokenHearts();
    // Stops listening to the striker's bad hits early; it also ends with this object.
    void Dispose();

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    engine::EventHandlerId _badHitHandler = 0;
};
