#pragma once
// The line segments that draw the wire gizmo shapes, for any renderer: a line is one
// segment, a wire sphere three 32-segment circles (in the XY, XZ and YZ planes), a wire cube
// its twelve edges. Solid shapes (Sphere, Cube) add nothing: a renderer draws them as meshes.
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gizmo_command.h"

namespace engine {

struct GizmoLineVertex {
    Vector3 position;
    Color color;
};

// Two vertices per segment, appended in command order.
void AppendGizmoLines(std::span<const GizmoCommand> commands, std::vector<GizmoLineVertex>& out);

}  // namespace engine
