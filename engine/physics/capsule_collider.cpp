/*
 * Checked setters for a capsule's measurements, and the snapshot of them handed out by shape().
 * Each setter throws before it stores, so a rejected value leaves the old shape in place and marks
 * nothing as changed.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(value) || value < 0)
        throw std::invalid_argument("a capsule collider's radius must be finite and not negative");
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!std::isfinite(value) || value < 0)
        throw std::invalid_argument("a capsule collider's height must be finite and not negative");
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2)
        throw std::out_of_range("a capsule's direction is 0 (X), 1 (Y) or 2 (Z), not " +
                                std::to_string(axis));
    direction_ = axis;
    ShapeChanged();
}

// size keeps its default, as only boxes use it, so equal capsules compare equal.
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShapeType::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
