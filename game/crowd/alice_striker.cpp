/*
 * Sorts each contact by two separate tests on the striker's own root: the root's name marks the
 * main dancer, and its first child's name marks a shadow dancer. Either way the change lands on
 * the touched dancer's body, and a hit on the main dancer also goes out through OnBadHit, which
 * AssCollisionObservable listens to.
 */
#include "game/crowd/alice_striker.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "game/crowd/ass_collision_observable.h"
#include "game/crowd/renderers_aggregator.h"

namespace {

// The crowd dancer's root child 1 carries its animator and its renderers.
engine::GameObject& AliceStrikerDancerBody(engine::GameObject& crowdCollider) {
    // The root needs at least two children, since the index is not checked here.
    return crowdCollider.transform().root().GetChild(1).gameObject();
}

}  // namespace

bool AliceStriker::IsOnShadowDancer() {
    engine::Transform& root = transform().root();
    return root.childCount() > 0 && root.GetChild(0).gameObject().name == kShadowMarkerName;
}

void AliceStriker::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    if (other.layer() != kCrowdLayer) return;
    if (transform().root().gameObject().name == kMainDancerName) {
        OnBadHit.Raise();
        // AliceSpawner::IsDancing reads this same flag, so a spawned dancer also stops circling.
        AliceStrikerDancerBody(other).GetComponent<engine::Animator>()->SetEnabled(false);
    }
    if (IsOnShadowDancer()) TintCrowdDancer(other, true, {1, 0, 0, 1});
}

void AliceStriker::OnCollisionExit(const engine::Collision& collision) {
    engine::GameObject& other = *collision.gameObject;
    if (other.layer() != kCrowdLayer || !IsOnShadowDancer()) return;
    TintCrowdDancer(other, false, {0, 1, 0, 1});
}

void AliceStriker::TintCrowdDancer(engine::GameObject& crowdCollider, bool isRed,
                                   const engine::Color& color) {
    // While isRed is set, a limb touch starts no hearts; a collider without this component is
    // still tinted.
    if (auto hearts = crowdCollider.GetComponent<AssCollisionObservable>()) hearts->isRed = isRed;
    auto renderers = AliceStrikerDancerBody(crowdCollider).GetComponent<RenderersAggregator>();
    renderers->SetCollisionColor(color);
    renderers->ChangeRenderersColor();
}
