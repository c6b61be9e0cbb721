/*
 * Gathers one set of counts for spotting growth over a long run. The resident size comes from the
 * kernel's per-process figures, the object and record counts from the engine, and the remaining
 * counts from whichever systems exist at that moment. The values are read one after another, so a
 * sample is not an atomic snapshot.
 */
#include "engine/platform/statistics_sample.h"

#include <unistd.h>

#include <fstream>

#include "engine/camera/camera_system.h"
#include "engine/core/engine.h"
#include "engine/core/engine_statistics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "engine/rx/interval_timers.h"
#include "engine/tasks/task_scheduler.h"
#include "engine/tween/tween_manager.h"

namespace engine {

std::size_t ResidentMemoryBytes() {
    // statm: total and resident size in pages.
    std::ifstream statm("/proc/self/statm");
    // The total must be extracted too, because the resident count is the second number on the
    // line.
    std::size_t total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which the cast would turn into a huge size. With 4096-byte
    // pages, 5000 resident pages give 20,480,000 bytes.
    return page > 0 ? resident * static_cast<std::size_t>(page) : 0;
}

StatisticsSample SampleStatistics(Engine& engine) {
    StatisticsSample s;
    s.residentBytes = ResidentMemoryBytes();
    s.objects = engine.liveObjectCount();
    s.controlBlocks = LiveRecordCount(LiveRecord::ObjectControl);
    s.disposables = LiveRecordCount(LiveRecord::Disposable);
    // FindSystem gives null for a system that does not exist, and the field then keeps its initial
    // zero.
    if (auto* tasks = engine.FindSystem<TaskScheduler>()) s.tasks = tasks->pendingCount();
    if (auto* tweens = engine.FindSystem<TweenManager>()) s.tweens = tweens->heldCount();
    if (auto* timers = engine.FindSystem<IntervalTimers>()) s.intervalTimers = timers->activeCount();
    if (auto* physics = engine.FindSystem<PhysicsWorld>()) {
        s.colliders = physics->colliderCount();
        s.bodies = physics->bodyCount();
    }
    if (auto* render = engine.FindSystem<RenderWorld>()) {
        s.renderers = render->renderers().size();
        s.particleSystems = render->particleSystems().size();
        s.animators = render->animators().size();
    }
    if (auto* cameras = engine.FindSystem<CameraSystem>()) s.virtualCameras = cameras->activeCameras().size();
    return s;
}

}  // namespace engine
