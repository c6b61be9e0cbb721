/*
 * Moves a transform along a path in world or local space. Construction validates and copies the
 * waypoints, Startup turns them into a curve beginning at the transform's position, and Render
 * converts eased progress into a distance on that curve. Render dereferences the curve, so Startup
 * must have built it first.
 */
#include "engine/tween/path_tween_core.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/recycled_blocks.h"
#include "engine/tween/tween_manager.h"

namespace engine {

PathTweenCore::PathTweenCore(Transform& transform, bool local, std::span<const Vector3> waypoints,
                             PathOptions options, float duration, Ease easeValue)
    : TweenCore(duration, easeValue),
      transform_(transform),
      local_(local),
      waypoints_(waypoints.begin(), waypoints.end()),
      options_(options) {
    // Checked now, not when the path is built a frame later, so the caller sees the error.
    if (waypoints_.empty()) throw std::invalid_argument("a path tween needs at least one waypoint");
    if (options_.resolution < 1)
        throw std::invalid_argument(
            fmt::format("path resolution must be at least 1, got {}", options_.resolution));
    for (const Vector3& w : waypoints_)
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z))
            throw std::invalid_argument("path waypoints must be finite numbers");
    SetTarget(transform);
}

void PathTweenCore::Startup() {
    Transform* transform = transform_.TryGet();
    if (!transform) {
        Kill();  // as a tween whose target is destroyed: ends without touching anything
        return;
    }
    // Read here and not in the constructor, so the path begins wherever the transform is when the
    // tween starts up.
    const Vector3 start = local_ ? transform->localPosition() : transform->position();
    PathPoints points;
    points.reserve(waypoints_.size() + 1);
    points.push_back(start);
    // Relative waypoints are all offsets from the start, not from each other: start x = 1 with
    // offsets 2 and 3 gives 3 and 4.
    for (const Vector3& w : waypoints_) points.push_back(relative ? start + w : w);
    curve_.emplace(std::move(points), options_.type, options_.closed, options_.resolution);
    waypoints_ = {};
}

void PathTweenCore::Render(long long loop, float eased, bool) {
    Transform* transform = transform_.TryGet();
    if (!transform) {
        Kill();
        return;
    }
    // Eased values outside 0..1 are held at the path's ends, so an overshooting ease does not
    // leave the path.
    Vector3 p = curve_->PointAtDistance(std::clamp(eased, 0.f, 1.f) * curve_->length());
    // Each finished pass shifts the path by its start-to-end vector: from x = 0 to 5, loop 2 adds
    // 10. A closed path ends where it starts, so nothing is added.
    if (loopType() == LoopType::Incremental && loop > 0)
        p += (curve_->endPoint() - curve_->startPoint()) * static_cast<float>(loop);
    // Rounds after the loop shift, so the position written is whole on each axis; halves go away
    // from zero.
    if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
    if (local_)
        transform->SetLocalPosition(p);
    else
        transform->SetPosition(p);
}

namespace {

Tween MakePathTween(Transform& transform, bool local, std::span<const Vector3> waypoints, float duration,
                    PathOptions options) {
    TweenManager& manager = TweenManager::Current();
    auto core = std::allocate_shared<PathTweenCore>(RecyclingAllocator<PathTweenCore>(), transform, local,
                                                    waypoints, options, duration, manager.defaultEase);
    // Registered only once construction has succeeded, so rejected waypoints leave nothing in the
    // manager. The pointer is moved into the Tween afterwards because it is still needed here.
    manager.Add(core);
    return Tween(std::move(core));
}

}  // namespace

Tween TweenPath(Transform& transform, const std::vector<Vector3>& worldWaypoints, float duration,
                PathOptions options) {
    return MakePathTween(transform, false, worldWaypoints, duration, options);
}

Tween TweenLocalPath(Transform& transform, const std::vector<Vector3>& localWaypoints, float duration,
                     PathOptions options) {
    return MakePathTween(transform, true, localWaypoints, duration, options);
}

}  // namespace engine
