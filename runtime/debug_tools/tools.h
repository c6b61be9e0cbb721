#pragma once
#include "engine/core/math.h"

namespace Vantrel::Runtime::DebugTools {

struct Tools {
    // In development, a square of the plane through `position` (half-diagonal |normal|) and
    // the normal as a ray, as gizmo lines; they show only while gizmos are being collected.
    static void DrawPlane(const engine::Vector3& position, const engine::Vector3& normal);
    // The engine has no editor console to clear (the log is an append-only record), so this
    // does nothing in every build.
    static void ClearConsole();
};

}  // namespace Vantrel::Runtime::DebugTools
