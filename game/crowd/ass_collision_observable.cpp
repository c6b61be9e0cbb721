#include "game/crowd/ass_collision_observable.h"

#include "engine/core/log.h"
#include "game/crowd/alice_striker.h"

namespace {

// A crowd of a thousand dancers wakes in one go: searching the whole scene by name for each
// made loading quadratic. The first search's answer serves the rest while that object is
// still what the search would find; a missing striker is searched for again, so one that
// appears later is still found by the dancers that wake after it.
engine::Ref<engine::GameObject> AssCollisionObservableStriker() {
    static engine::Ref<engine::GameObject> found;
    if (!found || !found->activeInHierarchy() || found->name != AssCollisionObservable::kStrikerObjectName)
        found = engine::GameObject::Find(AssCollisionObservable::kStrikerObjectName);
    return found;
}

}  // namespace

void AssCollisionObservable::Awake() {
    auto strikerObject = AssCollisionObservableStriker();
    if (strikerObject) aliceStriker = strikerObject->GetComponent<AliceStriker>();
    if (!aliceStriker) {
        // Hearts still work; only the switch to broken hearts on a bad hit is lost, so this
        // is a note, not a warning: a level may well have no main-dancer striker.
        engine::Log::Info("'{}' finds no AliceStriker on a scene object named '{}': no broken hearts",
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
