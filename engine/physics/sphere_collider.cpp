/*
 * Checks and stores a sphere's radius and hands the sphere out as a ColliderShape.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>
#include <stdexcept>

namespace engine {

void SphereCollider::SetRadius(float value) {
    if (!std::isfinite(value) || value < 0)
        throw std::invalid_argument("a sphere collider's radius must be finite and not negative");
    radius_ = value;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShapeType::Sphere;
    s.center = center();
    // The radius as set; the transform's scale is not applied here.
    s.radius = radius_;
    return s;
}

}  // namespace engine
