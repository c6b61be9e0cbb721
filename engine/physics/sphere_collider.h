#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A sphere around `center`; its radius grows with the largest axis of the transform's scale.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    // Negative or non-finite radii are std::invalid_argument.
    void SetRadius(float value);

    ColliderShape shape() const override;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<SphereCollider>(*this);
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
