/*
 * Keeps a box collider's size and describes it as a collider shape.
 */
#include "engine/physics/box_collider.h"

#include <cmath>
#include <stdexcept>

namespace engine {

void BoxCollider::SetSize(const Vector3& value) {
    // All three components are checked before size_ changes, so a rejected value leaves the old
    // size.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(value[i]) || value[i] < 0)
            throw std::invalid_argument("a box collider's size must be finite and not negative");
    size_ = value;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShapeType::Box;
    s.center = center();
    s.size = size_;
    return s;
}

}  // namespace engine
