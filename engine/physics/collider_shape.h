#pragma once
// A collider's primitive in the collider's own space, before the transform's scale.
#include "engine/core/math.h"

namespace engine {

enum class ColliderShapeType { Box, Sphere, Capsule };

struct ColliderShape {
    ColliderShapeType type = ColliderShapeType::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.f;     // capsule, end to end
    int direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace engine
