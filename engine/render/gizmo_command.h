#pragma once
// One recorded gizmo shape, in world space, with the gizmo colour at the time of the call.
#include "engine/core/math.h"

namespace engine {

struct GizmoCommand {
    enum class Kind { Line, Sphere, WireSphere, Cube, WireCube };
    Kind kind = Kind::Line;
    Vector3 a{0, 0, 0};  // line start, or shape centre
    Vector3 b{0, 0, 0};  // line end, or cube size
    float radius = 0;    // spheres
    Color color = Color::White();
};

}  // namespace engine
