#pragma once
// Arithmetic of the values tweens interpolate: floats, 3D vectors and colours.
#include <cmath>

#include "engine/core/math.h"

namespace engine {

template <typename T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, float s) { return a * s; }
    static float Snap(float a) { return std::round(a); }
};

template <>
struct TweenValueTraits<Vector3> {
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
    static Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
    static Vector3 Scale(const Vector3& a, float s) { return a * s; }
    static Vector3 Snap(const Vector3& a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
};

template <>
struct TweenValueTraits<Color> {
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    // Channels run 0..1, so whole units would only ever be black or white: colours never snap.
    static Color Snap(const Color& a) { return a; }
};

template <typename T>
concept TweenableValue = requires {
    TweenValueTraits<T>::Add;
};

}  // namespace engine
