#pragma once
// The world poses of the transforms between a body and the colliders that ride it, kept side
// by side in one record: a body whose riders hang on a chain of bones works out their poses
// from the few local values that changed, not from objects scattered in memory. The
// arithmetic is the transforms' own, so the poses are theirs to the last bit.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Transform;

class RiderChain {
public:
    struct Pose {
        Matrix4 matrix{1.f};
        Quaternion rotation = IdentityRotation();
    };

    // Starts again from the transforms between `body` (left out) and each of `riders`.
    // Returns, for each rider, its link, or -1 for one that is not below the body.
    void Build(const Transform& body, const std::vector<const Transform*>& riders,
               std::vector<int>& linkOfRider);
    void Clear() { links_.clear(); }
    // Reads the local values again: of every link, or only of `changed` when it is a link (a
    // transform that is not is read as a change of all of them).
    void ReadAll();
    void Read(const Transform& changed);
    // The world poses from the body's.
    void Place(const Transform& body);
    const Pose& pose(int link) const { return links_[static_cast<std::size_t>(link)].world; }

private:
    struct Link {
        const Transform* transform = nullptr;
        int parent = -1;  // an earlier link, or -1 for the body
        Matrix4 local{1.f};
        Quaternion localRotation = IdentityRotation();
        Pose world;
    };
    static void ReadLink(Link& link);
    std::vector<Link> links_;
    std::vector<const Transform*> path_;
};

}  // namespace engine
