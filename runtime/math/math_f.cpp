/*
 * Measures grid distance: (1, 5, 2) to (4, 0, -2) gives 7.
 */
#include "runtime/math/math_f.h"

#include <cmath>

namespace Vantrel::Runtime::Math {

float MathF::ManhattanDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.z - b.z);
}

}  // namespace Vantrel::Runtime::Math
