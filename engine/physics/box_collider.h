#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center`; the transform's scale scales each axis.
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    // Negative or non-finite sizes are std::invalid_argument.
    void SetSize(const Vector3& value);

    ColliderShape shape() const override;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<BoxCollider>(*this);
    }

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
