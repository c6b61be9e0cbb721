#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along one local axis: `height` is end to end, caps included (a height below twice
// the radius gives a sphere). The scale along the axis scales the height; the larger of the
// other two axes scales the radius.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);  // negative or non-finite: std::invalid_argument
    float height() const { return height_; }
    void SetHeight(float value);  // negative or non-finite: std::invalid_argument
    // 0 X, 1 Y, 2 Z; anything else is std::out_of_range.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShape shape() const override;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<CapsuleCollider>(*this);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
