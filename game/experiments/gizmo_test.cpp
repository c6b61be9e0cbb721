/*
 * Records the world points under the pointer while the mouse button is held, and draws them
 * together with a smoothed curve. Awake ties the drawing to OnRecordStop and Dispose unties it.
 * The update subscriptions and the drawing share testVectorsList, which a release empties after a
 * delay.
 */
#include "game/experiments/gizmo_test.h"

#include "engine/core/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/gizmos.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tasks/frame_wait.h"
#include "game/experiments/curver.h"

namespace {
constexpr float kGizmoTestPointRadius = 0.05f;
constexpr float kGizmoTestSmoothness = 5;
constexpr int kGizmoTestClearDelayMs = 2000;

void GizmoTestDrawPolyline(const std::vector<engine::Vector3>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::Gizmos::DrawSphere(points[i], kGizmoTestPointRadius);
        // Adding to i, instead of subtracting from the unsigned size, avoids wrap-around; the last
        // point gets a sphere but no line.
        if (i + 1 < points.size()) engine::Gizmos::DrawLine(points[i], points[i + 1]);
    }
}
}  // namespace

void GizmoTest::Awake() {
    // The handler captures this object, so its handle is kept for Dispose to remove it.
    _drawHandler = OnRecordStop.Add([this] { OnDrawGizmos(); });
}

void GizmoTest::Start() {
    // Recording and clearing are separate steps, so a frame whose ray fails (no main camera)
    // still lets a release clear.
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            // A held button adds at most one point per frame, and a ray that hits nothing adds
            // none.
            if (!engine::Input::GetMouseButton(0)) return;
            const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(engine::Input::mousePosition());
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(ray, hit)) testVectorsList.push_back(hit.point);
        })
        .AddTo(*this);
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            if (engine::Input::GetMouseButtonUp(0)) WaitThenClear();
        })
        .AddTo(*this);
}

void GizmoTest::WaitThenClear() {
    ClearAfterDelay().Forget(*this);
}

engine::Task<> GizmoTest::ClearAfterDelay() {
    // The wait uses unscaled time, so slowing the game does not stretch it.
    co_await engine::DelayUnscaled(kGizmoTestClearDelayMs);
    testVectorsList.clear();
}

void GizmoTest::Dispose() {
    OnRecordStop.Remove(_drawHandler);
}

void GizmoTest::OnDrawGizmos() {
    engine::Gizmos::color = {0, 0, 1, 1};
    GizmoTestDrawPolyline(testVectorsList);
    // Smoothness 5 gives five samples per recorded point, so 10 points become 50; an empty
    // recording gives an empty curve and draws nothing.
    newCurvedArray = Curver::MakeSmoothCurve(testVectorsList, kGizmoTestSmoothness);
    engine::Gizmos::color = engine::Color::White();
    GizmoTestDrawPolyline(newCurvedArray);
}
