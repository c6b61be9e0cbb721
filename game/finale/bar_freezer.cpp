/*
 * Lets the object leave its parent at start and hang on a limb later; zeroing the local position
 * must follow the reparenting, since it is relative to the new parent.
 */
#include "game/finale/bar_freezer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

void BarFreezer::Start() {
    transform().SetParent(nullptr, true);
}

void BarFreezer::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer() != kLimbLayer) return;
    transform().SetParent(&other.transform(), true);
    transform().SetLocalPosition({0, 0, 0});
}
