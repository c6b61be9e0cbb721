#pragma once
#include "engine/core/math.h"

namespace Vantrel::Runtime::Math {

class MathF {
public:
    // Grid distance on the ground plane: |Δx| + |Δz|; the height y does not count.
    static float ManhattanDistance(const engine::Vector3& a, const engine::Vector3& b);
};

}  // namespace Vantrel::Runtime::Math
