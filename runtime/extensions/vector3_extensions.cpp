/*
 * Helpers that work on a vector one component at a time, built on a few scalar functions private
 * to this source. Rounding, sign, clamping and the zero rule of AxisProduct live in those
 * functions, and the vector methods apply them to x, y and z. Print is the exception: it writes to
 * the log, and only in a development build.
 */
#include "runtime/extensions/vector3_extensions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "runtime/debug_tools/debug_text.h"
#include "runtime/debug_tools/development_build.h"

namespace Vantrel::Runtime::Extensions {
namespace {

// nearbyint follows the rounding mode, which nothing in the game changes from
// round-to-nearest-even.
float RoundHalfEven(float v) {
    // 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

float SignOf(float v) {
    // NaN compares false both ways and would otherwise come out as 0.
    if (std::isnan(v)) throw std::domain_error("Vector3Extensions.Sign: a component is not a number");
    return v > 0 ? 1.f : v < 0 ? -1.f : 0.f;
}

float ClampTo(float v, float limit) {
    // std::clamp needs its lower bound not above the upper one, so the sign of the limit is
    // dropped: a limit of -3 gives the range -3 to 3.
    const float l = std::fabs(limit);
    return std::clamp(v, -l, l);
}

float OneIfZero(float v) {
    // Negative zero equals 0 as well and also becomes 1.
    return v == 0 ? 1.f : v;
}

}  // namespace

engine::Vector3 Vector3Extensions::InverseScale(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

engine::Vector3 Vector3Extensions::Round(const engine::Vector3& a) {
    return {RoundHalfEven(a.x), RoundHalfEven(a.y), RoundHalfEven(a.z)};
}

float Vector3Extensions::AxisSum(const engine::Vector3& a) {
    return a.x + a.y + a.z;
}

float Vector3Extensions::AxisProduct(const engine::Vector3& a) {
    // (2, 0, 3) gives 6, and the zero vector gives 1 rather than 0.
    return OneIfZero(a.x) * OneIfZero(a.y) * OneIfZero(a.z);
}

engine::Vector3 Vector3Extensions::DiagonalVector3(float value) {
    return {value, value, value};
}

engine::Vector2 Vector3Extensions::DiagonalVector2(float value) {
    return {value, value};
}

engine::Vector3 Vector3Extensions::Abs(const engine::Vector3& a) {
    return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
}

engine::Vector3 Vector3Extensions::Sign(const engine::Vector3& a) {
    return {SignOf(a.x), SignOf(a.y), SignOf(a.z)};
}

engine::Vector3 Vector3Extensions::ClampExtremum(const engine::Vector3& a, const engine::Vector3& clamp) {
    // (5, -5, 1) limited by (2, -3, 4) gives (2, -3, 1).
    return {ClampTo(a.x, clamp.x), ClampTo(a.y, clamp.y), ClampTo(a.z, clamp.z)};
}

engine::Vector3 Vector3Extensions::ClampExtremum(const engine::Vector3& a, float clamp) {
    return ClampExtremum(a, DiagonalVector3(clamp));
}

void Vector3Extensions::Print(const engine::Vector3& a) {
    // The check comes first, so the text is not even built when development output is off.
    if (DebugTools::DevelopmentBuild::enabled()) engine::Log::Info("{}", DebugTools::DebugText(a));
}

void Vector3Extensions::Print(const engine::Vector2& a) {
    if (DebugTools::DevelopmentBuild::enabled()) engine::Log::Info("{}", DebugTools::DebugText(a));
}

}  // namespace Vantrel::Runtime::Extensions
