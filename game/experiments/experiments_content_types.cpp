/*
 * Registers the experiment components with the content system under fixed names, and ties each
 * content key to the member it sets. Members that are filled at run time have no key.
 */
#include "game/experiments/experiments_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "game/experiments/field_view.h"
#include "game/experiments/flock.h"
#include "game/experiments/flock_manager.h"
#include "game/experiments/flocking_algorithm.h"
#include "game/experiments/gizmo_test.h"
#include "game/experiments/test_script.h"

void RegisterExperimentsContentTypes() {
    static std::once_flag once;
    // The body completes once per process even with concurrent callers, who wait for it to finish.
    // If it throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        using engine::content::Register;
        // The list of spawned fish has no key, because the manager's Start rebuilds it.
        Register<FlockManager>("FlockManager")
            .Field("fishTemplate", &FlockManager::fishTemplate)
            .Field("numFish", &FlockManager::numFish)
            .Field("swimLimits", &FlockManager::swimLimits)
            .Field("minSpeed", &FlockManager::minSpeed)
            .Field("maxSpeed", &FlockManager::maxSpeed)
            .Field("neighbourDistance", &FlockManager::neighbourDistance)
            .Field("rotationSpeed", &FlockManager::rotationSpeed);
        // The link to the manager is set at spawn, and Start replaces speed with a random draw.
        Register<Flock>("Flock").Field("speed", &Flock::speed);
        Register<FlockingAlgorithm>("FlockingAlgorithm");
        // FieldView::Start builds its field from width, height and boidCount, so later changes to
        // these three do not resize it.
        Register<FieldView>("FieldView")
            .Field("width", &FieldView::width)
            .Field("height", &FieldView::height)
            .Field("boidCount", &FieldView::boidCount)
            .Field("bounceOffWalls", &FieldView::bounceOffWalls)
            .Field("wrapAroundEdges", &FieldView::wrapAroundEdges)
            .Field("boidSize", &FieldView::boidSize)
            .Field("boidsRenderer", &FieldView::boidsRenderer)
            .Field("wallsMarker", &FieldView::wallsMarker)
            .Field("statusText", &FieldView::statusText);
        Register<GizmoTest>("GizmoTest");
        Register<TestScript>("TestScript");
    });
}
