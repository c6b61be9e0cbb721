#pragma once
// Looks along the up axis of an origin with a sphere cast on layer 9 once per physics step
// and tells what it finds that it is looked at (see ILookAtable for the call sequence).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/gizmo_drawer.h"
#include "game/crowd/i_look_atable.h"

class SphereCastObjectDetector : public engine::Component, public engine::GizmoDrawer {
public:
    static constexpr int kLookAtableLayerMask = 1 << 9;

    engine::Ref<engine::Transform> ConeCastOrigin;
    float ConeAngle = 0;     // degrees, full opening of the cone
    float ConeDistance = 0;  // world units
    float ConeDistanceMinThreshold = 0;

    // One sphere cast whose radius is the cone's cross-section at `distance`; only the hit
    // collider's own object is searched for an ILookAtable.
    virtual LookAtableRef RaycastAndDetect(float angle, float distance);
    // Shrinking casts from `distance` down to the threshold; the first hit wins.
    LookAtableRef ConeCast(float angle, float distance, float distanceMinThreshold);
    void DrawCone(float distance, float angle, float distanceMinThreshold,
                  const std::function<void(const engine::Vector3&, float)>& drawCone);

    void OnDrawGizmos() override;

    static float ConeRadius(float angle, float distance);

protected:
    void Start() override;

private:
    LookAtableRef _previousTarget;
};
