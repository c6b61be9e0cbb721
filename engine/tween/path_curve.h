#pragma once
// A path through points in 3D, walked by distance along it so that a tween over the path
// keeps a constant speed. Catmull-Rom paths pass through every point; their length is
// measured on `resolution` chords per segment.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/recycled_blocks.h"

namespace engine {

// Points in recycled storage: a path tween made as a level moves on allocates nothing.
using PathPoints = std::vector<Vector3, RecyclingAllocator<Vector3>>;

enum class PathType { Linear, CatmullRom };

class PathCurve {
public:
    // `points` starts with where the path begins; a closed path also runs from the last
    // point back to the first. std::invalid_argument for no points, a resolution below 1
    // or a point that is not finite.
    PathCurve(PathPoints points, PathType type, bool closed, int resolution);
    PathCurve(const std::vector<Vector3>& points, PathType type, bool closed, int resolution)
        : PathCurve(PathPoints(points.begin(), points.end()), type, closed, resolution) {}

    float length() const { return samples_.back().distance; }
    Vector3 startPoint() const { return points_.front(); }
    // The first point again for a closed path.
    Vector3 endPoint() const { return closed_ ? points_.front() : points_.back(); }
    // The point `distance` along the path; clamped to its ends, which come back exactly.
    Vector3 PointAtDistance(float distance) const;

private:
    struct Sample {
        float distance;  // from the start, along the chords
        float param;     // segment index plus the position inside it, 0..1
    };
    int segmentCount() const;
    const Vector3& PointAt(int index) const;
    Vector3 Evaluate(float param) const;

    PathPoints points_;
    PathType type_;
    bool closed_;
    std::vector<Sample, RecyclingAllocator<Sample>> samples_;
};

}  // namespace engine
