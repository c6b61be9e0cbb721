#pragma once
// Ragdoll on demand: while merged, the Rigidbody on this object is one kinematic body whose
// compound holds every collider below it, each child following its own transform, and the
// bodies below are out of the world (Rigidbody::merged). A crowd of many-bodied figures then
// costs the physics world one body each until one of them needs its own bodies back: Split
// returns every merged body to the world, at rest where its transform is, and gives this
// body back the kinematic setting it had. It merges when it awakes.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class CompoundBody final : public Component {
public:
    bool merged() const { return merged_; }
    // Idempotent. Without a Rigidbody on this object it logs an error and does nothing.
    void Merge();
    void Split();

    bool hasEnabledFlag() const override { return false; }
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<CompoundBody>(); }

protected:
    void Awake() override { Merge(); }
    void OnDestroy() override;

private:
    bool merged_ = false;
    bool wasKinematic_ = false;
    Ref<Rigidbody> body_;
    std::vector<Ref<Rigidbody>> parts_;
};

}  // namespace engine
