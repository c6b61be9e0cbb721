#include "engine/physics/compound_body.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void CompoundBody::Merge() {
    if (merged_) return;
    body_ = GetComponent<Rigidbody>();
    if (!body_) {
        Log::Error("CompoundBody on \"{}\" has no Rigidbody to merge into", gameObject().name);
        return;
    }
    merged_ = true;
    wasKinematic_ = body_->isKinematic();
    body_->SetIsKinematic(true);
    // Inactive parts too: one activated later must not join the world on its own.
    gameObject().GetComponentsInChildren(parts_, true);
    std::erase_if(parts_, [this](const Ref<Rigidbody>& part) { return part.get() == body_.get(); });
    for (const Ref<Rigidbody>& part : parts_) part->SetMerged(true);
}

void CompoundBody::Split() {
    if (!merged_) return;
    merged_ = false;
    for (const Ref<Rigidbody>& part : parts_)
        if (part) part->SetMerged(false);
    parts_.clear();
    if (body_) body_->SetIsKinematic(wasKinematic_);
}

void CompoundBody::OnDestroy() {
    // Destroyed alone, it leaves the parts their own bodies; going with its object, the parts
    // go too and need none.
    if (gameObject().activeInHierarchy()) Split();
}

}  // namespace engine
