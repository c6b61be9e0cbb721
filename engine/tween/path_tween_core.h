#pragma once
// A tween of a transform's position along a PathCurve built when the tween first runs.
#include <optional>
#include <span>
#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/path_curve.h"
#include "engine/tween/path_tweens.h"
#include "engine/tween/tween_core.h"

namespace engine {

class PathTweenCore final : public TweenCore {
public:
    PathTweenCore(Transform& transform, bool local, std::span<const Vector3> waypoints, PathOptions options,
                  float duration, Ease ease);

protected:
    void Startup() override;
    void Render(long long loop, float eased, bool callbacks) override;

private:
    // A handle, not the target binding: SetTarget may bind the tween to another object, and
    // the path must still never reach a destroyed transform.
    Ref<Transform> transform_;
    bool local_;
    PathPoints waypoints_;
    PathOptions options_;
    std::optional<PathCurve> curve_;
};

}  // namespace engine
