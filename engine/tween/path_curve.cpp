/*
 * Measures the path once, at construction, into a table pairing distance travelled with curve
 * parameter. A distance query then searches that table and evaluates the curve at a parameter
 * between two entries. Only the constructor writes the table, so queries leave the object
 * unchanged.
 */
#include "engine/tween/path_curve.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

PathCurve::PathCurve(PathPoints points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed) {
    if (points_.empty()) throw std::invalid_argument("a path needs at least one point");
    if (resolution < 1)
        throw std::invalid_argument(fmt::format("path resolution must be at least 1, got {}", resolution));
    for (const Vector3& p : points_)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            throw std::invalid_argument("path points must be finite numbers");
    // Straight segments are measured exactly; one chord each is enough.
    const int steps = type_ == PathType::Linear ? 1 : resolution;
    const int segments = segmentCount();
    // One sample per chord plus the start: 3 segments of 10 steps give 31. An open path of one
    // point has no segments, keeps just the start sample and so has length 0.
    samples_.reserve(static_cast<std::size_t>(segments * steps + 1));
    samples_.push_back({0.f, 0.f});
    Vector3 previous = points_.front();
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= steps; ++i) {
            const float param = static_cast<float>(s) + static_cast<float>(i) / static_cast<float>(steps);
            const Vector3 p = Evaluate(param);
            samples_.push_back({samples_.back().distance + glm::length(p - previous), param});
            previous = p;
        }
}

int PathCurve::segmentCount() const {
    const int n = static_cast<int>(points_.size());
    return closed_ ? n : n - 1;
}

const Vector3& PathCurve::PointAt(int index) const {
    const int n = static_cast<int>(points_.size());
    // The second modulo brings negative indices into range: with 4 points, -1 gives -1, then 3, so
    // the first segment's left neighbour is the last point.
    if (closed_) return points_[static_cast<std::size_t>(((index % n) + n) % n)];
    return points_[static_cast<std::size_t>(std::clamp(index, 0, n - 1))];
}

Vector3 PathCurve::Evaluate(float param) const {
    const int segments = segmentCount();
    if (segments == 0) return points_.front();
    // The last parameter equals the segment count, so the clamp matters: 3.0 on 3 segments becomes
    // segment 2 with u = 1, its far end.
    const int s = std::clamp(static_cast<int>(std::floor(param)), 0, segments - 1);
    const float u = std::clamp(param - static_cast<float>(s), 0.f, 1.f);
    const Vector3& p1 = PointAt(s);
    const Vector3& p2 = PointAt(s + 1);
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
    // Uniform Catmull-Rom; an open path repeats its end points as their own neighbours.
    const Vector3& p0 = PointAt(s - 1);
    const Vector3& p3 = PointAt(s + 2);
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

Vector3 PathCurve::PointAtDistance(float distance) const {
    // Written negated so that NaN also returns the start. Together with the next check it leaves 0
    // < distance < length, so the search below finds neither the first sample nor the end, and `it
    // - 1` is valid.
    if (!(distance > 0.f)) return startPoint();
    if (distance >= length()) return endPoint();
    // First sample beyond the distance; the point lies on the chord that ends there.
    const auto it = std::upper_bound(samples_.begin(), samples_.end(), distance,
                                     [](float d, const Sample& s) { return d < s.distance; });
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const float span = hi.distance - lo.distance;
    const float k = span > 0.f ? (distance - lo.distance) / span : 0.f;
    // Interpolates the parameter, not the position, so the result stays on the curve: distance 5
    // between samples (4, 1.2) and (6, 1.3) evaluates at 1.25.
    return Evaluate(lo.param + (hi.param - lo.param) * k);
}

}  // namespace engine
