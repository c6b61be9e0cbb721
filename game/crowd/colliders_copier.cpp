/*
 * Copies the sizes a single time, so later changes to the main dancer's capsules do not reach this
 * one.
 */
#include "game/crowd/colliders_copier.h"

void CollidersCopier::Start() {
    // Centres and directions stay this dancer's own.
    thisGreenCapsuleCollider->SetRadius(mainGreenCapsuleCollider->radius());
    thisGreenCapsuleCollider->SetHeight(mainGreenCapsuleCollider->height());
    thisRedCapsuleCollider->SetRadius(mainRedCapsuleCollider->radius());
    thisRedCapsuleCollider->SetHeight(mainRedCapsuleCollider->height());
}
