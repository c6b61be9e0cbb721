#pragma once
// Runs a marker along the cubic Bezier curve of four points, one pass per second of scaled
// time, starting over at the first point after each pass.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

class BezierSmoother : public engine::Component {
public:
    engine::Ref<engine::Transform> pointA;
    engine::Ref<engine::Transform> pointB;
    engine::Ref<engine::Transform> pointC;
    engine::Ref<engine::Transform> pointD;
    engine::Ref<engine::Transform> pointABCD;
    // Curve parameter. A negative start keeps a negative remainder, which the clamped
    // interpolation reads as 0 until it turns positive.
    float interpolateAmount = 0;

    static engine::Vector3 QuadErp(const engine::Vector3& a, const engine::Vector3& b,
                                   const engine::Vector3& c, float t);
    static engine::Vector3 CubErp(const engine::Vector3& a, const engine::Vector3& b,
                                  const engine::Vector3& c, const engine::Vector3& d, float t);

protected:
    void Start() override;
};
