#pragma once
// A component that draws editor gizmos implements this as well. OnDrawGizmos runs once per
// frame, guarded, only while gizmo collection is on and the component is enabled on an
// active object; Gizmos::color starts white for each call.
namespace engine {

class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void OnDrawGizmos() = 0;
};

}  // namespace engine
