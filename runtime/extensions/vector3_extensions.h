#pragma once
// Component-wise helpers on 3D (and a few 2D) vectors.
#include "engine/core/math.h"

namespace Vantrel::Runtime::Extensions {

struct Vector3Extensions {
    static engine::Vector3 InverseScale(const engine::Vector3& a, const engine::Vector3& b);
    // Each component to the nearest whole number, an exact half to the even one.
    static engine::Vector3 Round(const engine::Vector3& a);
    static float AxisSum(const engine::Vector3& a);
    // The product of the components, a component equal to 0 counting as 1.
    static float AxisProduct(const engine::Vector3& a);
    static engine::Vector3 DiagonalVector3(float value);
    static engine::Vector2 DiagonalVector2(float value);
    static engine::Vector3 Abs(const engine::Vector3& a);
    // −1, 0 or 1 per component; std::domain_error for a component that is not a number.
    static engine::Vector3 Sign(const engine::Vector3& a);
    // Each component limited to [−|clamp.i|, |clamp.i|].
    static engine::Vector3 ClampExtremum(const engine::Vector3& a, const engine::Vector3& clamp);
    static engine::Vector3 ClampExtremum(const engine::Vector3& a, float clamp);
    // Development printouts (see DevelopmentBuild).
    static void Print(const engine::Vector3& a);
    static void Print(const engine::Vector2& a);
};

}  // namespace Vantrel::Runtime::Extensions
