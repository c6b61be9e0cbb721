#pragma once
// Records where the pointer ray hits the scene while the primary button is held and forgets
// the points 2 s of real time after each release; draws them, and their smoothed curve, as
// gizmos. Kept in every build: without a gizmo overlay it only collects and clears points.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/render/gizmo_drawer.h"
#include "engine/tasks/task.h"

class GizmoTest : public engine::Component, public engine::GizmoDrawer {
public:
    std::vector<engine::Vector3> testVectorsList;
    // The curve of the last drawing pass.
    std::vector<engine::Vector3> newCurvedArray;
    // Carries the drawing routine from creation on; nothing raises it.
    engine::Event<> OnRecordStop;

    // Starts the delayed clear and returns at once; a later press does not cancel it.
    void WaitThenClear();
    // Takes the drawing routine off OnRecordStop.
    void Dispose();

    // Blue: the recorded points and the polyline through them; white: their smoothed curve.
    void OnDrawGizmos() override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<> ClearAfterDelay();
    engine::EventHandlerId _drawHandler = 0;
};
