#include "game/crowd/on_contact_enterer.h"

#include "engine/core/transform.h"
#include "engine/render/animator.h"

void OnContactEnterer::Awake() {
    _rigidbodiesArray = transform().root().gameObject().GetComponentsInChildren<engine::Rigidbody>();
}

void OnContactEnterer::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject->layer() != kLimbLayer) return;
    if (auto animator = GetComponentInParent<engine::Animator>()) animator->SetEnabled(false);
    // The kick follows where this collider stands, not where the touch came from.
    const engine::Vector3 impulse = kImpulseScale * transform().position();
    for (const auto& body : _rigidbodiesArray) {
        if (!body) continue;
        body->SetVelocity(engine::Vector3(0));
        body->AddForce(impulse, engine::ForceMode::Impulse);
    }
    engine::Destroy(alice, kDestroyDelay);
}
