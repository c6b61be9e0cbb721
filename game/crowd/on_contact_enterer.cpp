#include "game/crowd/on_contact_enterer.h"

#include "engine/core/transform.h"
#include "engine/render/animator.h"

void OnContactEnterer::Awake() {
    // The dancer it knocks over is the hierarchy to fling: crowd dancers stand under a
    // grouping object in our scenes, and its root would fling every dancer of the crowd.
    engine::GameObject& dancer = alice ? *alice : transform().root().gameObject();
    _rigidbodiesArray = dancer.GetComponentsInChildren<engine::Rigidbody>();
    _compound = dancer.GetComponent<engine::CompoundBody>();
}

void OnContactEnterer::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject->layer() != kLimbLayer) return;
    if (auto animator = GetComponentInParent<engine::Animator>()) animator->SetEnabled(false);
    // The fling below is for the bodies of the per-limb dancer, whatever it danced as.
    if (_compound) _compound->Split();
    // The kick follows where this collider stands, not where the touch came from.
    const engine::Vector3 impulse = kImpulseScale * transform().position();
    for (const auto& body : _rigidbodiesArray) {
        if (!body) continue;
        body->SetVelocity(engine::Vector3(0));
        body->AddForce(impulse, engine::ForceMode::Impulse);
    }
    engine::Destroy(alice, kDestroyDelay);
}
