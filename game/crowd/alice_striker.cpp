#include "game/crowd/alice_striker.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "game/crowd/ass_collision_observable.h"
#include "game/crowd/renderers_aggregator.h"

namespace {

bool IsCrowdDancerBody(engine::Transform& t) {
    return t.GetComponent<engine::Animator>() || t.GetComponent<RenderersAggregator>();
}

// A crowd dancer's top object's child 1 carries its animator and its renderers. The top
// object is the scene root only for a dancer standing alone: a placed dancer stands in a
// group, and a pushed one rides under its sublevel, whose roots' child 1 is someone else.
// So the nearest object above the collider whose child 1 is such a body counts; without
// one, the root's child 1 (and its error when that is not a body either).
engine::GameObject& AliceStrikerDancerBody(engine::GameObject& crowdCollider) {
    for (engine::Transform* t = &crowdCollider.transform(); t; t = t->parent())
        if (t->childCount() > 1 && IsCrowdDancerBody(t->GetChild(1))) return t->GetChild(1).gameObject();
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
