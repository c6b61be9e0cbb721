/*
 * Draws a plane marker as gizmo lines in development: a square with both diagonals in green, then
 * the normal in red.
 */
#include "runtime/debug_tools/tools.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/gizmos.h"
#include "runtime/debug_tools/development_build.h"

namespace Vantrel::Runtime::DebugTools {

void Tools::DrawPlane(const engine::Vector3& position, const engine::Vector3& normal) {
    if (!DevelopmentBuild::enabled()) return;
    const float length = glm::length(normal);
    // Written as a negation so that a NaN length is rejected along with zero, before the division.
    if (!(length > 0)) return;  // no plane without a normal
    const engine::Vector3 n = normal / length;
    // Any direction that is not along the normal spans the plane with it.
    const engine::Vector3 helper =
        std::abs(glm::dot(n, engine::kForward)) < 0.99f ? engine::kForward : engine::kUp;
    // The cross product is shorter than 1 when the helper is not perpendicular to n, so it is
    // normalised before scaling. b needs no such step: n is a unit vector at right angles to a, so
    // b has a's length.
    const engine::Vector3 a = glm::normalize(glm::cross(n, helper)) * length;
    const engine::Vector3 b = glm::cross(n, a);
    const engine::Vector3 corners[] = {position + a, position + b, position - a, position - b};
    // The gizmo colour is shared state, so it is saved here and put back after the last line.
    const engine::Color saved = engine::Gizmos::color;
    engine::Gizmos::color = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) engine::Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
    engine::Gizmos::DrawLine(corners[0], corners[2]);
    engine::Gizmos::DrawLine(corners[1], corners[3]);
    engine::Gizmos::color = {1, 0, 0, 1};
    engine::Gizmos::DrawRay(position, normal);
    engine::Gizmos::color = saved;
}

void Tools::ClearConsole() {}

}  // namespace Vantrel::Runtime::DebugTools
