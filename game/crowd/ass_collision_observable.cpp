#include "game/crowd/ass_collision_observable.h"

#include "engine/core/log.h"
#include "game/crowd/alice_striker.h"

void AssCollisionObservable::Awake() {
    auto strikerObject = engine::GameObject::Find(kStrikerObjectName);
    if (strikerObject) aliceStriker = strikerObject->GetComponent<AliceStriker>();
    if (!aliceStriker) {
        // Hearts still work; only the switch to broken hearts on a bad hit is lost.
        engine::Log::Warning("'{}' finds no AliceStriker on a scene object named '{}': no broken hearts",
                             gameObject().name, kStrikerObjectName);
        return;
    }
    _badHitHandler = aliceStriker->OnBadHit.Add(*this, [this] { EnableOnlyBrokenHearts(); });
}

void AssCollisionObservable::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject->layer() != kLimbLayer || isRed) return;
    if (!heartParticleSystem->isPlaying()) heartParticleSystem->Play();
}

void AssCollisionObservable::EnableOnlyBrokenHearts() {
    if (heartParticleSystem->isPlaying()) heartParticleSystem->Stop();
    if (!brokenHeartParticleSystem->isPlaying()) brokenHeartParticleSystem->Play();
}

void AssCollisionObservable::Dispose() {
    if (aliceStriker && _badHitHandler) aliceStriker->OnBadHit.Remove(_badHitHandler);
    _badHitHandler = 0;
}

void AssCollisionObservable::OnDestroy() {
    Dispose();
}
