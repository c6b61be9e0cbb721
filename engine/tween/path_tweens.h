#pragma once
// Path tweens of a transform's position through waypoints, at constant speed along the
// path (the time of a pass is spread over the path by length). The path begins where the
// transform is when the tween first runs; a closed path ends back there. A path whose
// points all coincide holds still. Bound to the transform.
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/path_curve.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

struct PathOptions {
    PathType type = PathType::Linear;
    bool closed = false;
    // Chords per segment for measuring curved paths; straight ones do not need it.
    int resolution = 10;
};

// std::invalid_argument for no waypoints, a resolution below 1 or a bad duration.
// SetRelative makes the waypoints offsets from the start.
// The tween copies the waypoints into recycled storage, so making one allocates nothing once
// as many path tweens as now have been alive at once.
Tween TweenPath(Transform& transform, const std::vector<Vector3>& worldWaypoints, float duration,
                PathOptions options = {});
Tween TweenLocalPath(Transform& transform, const std::vector<Vector3>& localWaypoints, float duration,
                     PathOptions options = {});

}  // namespace engine
