/*
 * Collision enters pass a layer filter before the cached body is pushed, and the push grows with
 * the contact's distance from the world origin.
 */
#include "game/crowd/on_contact_impulser.h"

#include "engine/physics/physics_streams.h"
#include "engine/rx/disposable.h"

void OnContactImpulser::Start() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    engine::OnCollisionEnterAsObservable(*this)
        .Filter([](const engine::Collision& c) { return c.gameObject->layer() == kLimbLayer; })
        .Subscribe([this](const engine::Collision& c) {
            _rigidbody->AddForce(c.GetContact(0).point, engine::ForceMode::Impulse);
        })
        .AddTo(*this);
}
