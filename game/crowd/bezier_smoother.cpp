/*
 * Advances a curve parameter by frame time and places the marker by nested linear interpolation: a
 * cubic point blends two quadratic points, and each of those blends two straight-line points.
 */
#include "game/crowd/bezier_smoother.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

namespace {
engine::Vector3 BezierSmootherLerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * t;
}
}  // namespace

engine::Vector3 BezierSmoother::QuadErp(const engine::Vector3& a, const engine::Vector3& b,
                                        const engine::Vector3& c, float t) {
    return BezierSmootherLerp(BezierSmootherLerp(a, b, t), BezierSmootherLerp(b, c, t), t);
}

engine::Vector3 BezierSmoother::CubErp(const engine::Vector3& a, const engine::Vector3& b,
                                       const engine::Vector3& c, const engine::Vector3& d, float t) {
    // For values 0, 0, 1, 1 on one axis and t = 0.5, the two quadratics give 0.25 and 0.75, and
    // their blend is 0.5.
    return BezierSmootherLerp(QuadErp(a, b, c, t), QuadErp(b, c, d, t), t);
}

void BezierSmoother::Start() {
    // The overshoot carries into the next pass: 0.98 plus a 0.05 s frame goes on from 0.03, not
    // from 0.
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            // fmod keeps the sign of the dividend, as the remainder operator does.
            interpolateAmount = std::fmod(interpolateAmount + engine::Time::deltaTime(), 1.f);
            pointABCD->SetPosition(CubErp(pointA->position(), pointB->position(), pointC->position(),
                                          pointD->position(), interpolateAmount));
        })
        .AddTo(*this);
}
