#pragma once
// Bends a two-bone limb (upper arm, forearm, hand; thigh, shin, foot) so that its end
// reaches a target. The IK system solves every enabled one after animation each frame;
// the bones are rotated in world space and the children follow through the hierarchy.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Transform;

class LimbIK final : public Component {
public:
    LimbIK() = default;

    // The chain: upper bone, its middle joint (elbow, knee) and the end (hand, foot).
    Ref<Transform> upper;
    Ref<Transform> middle;
    Ref<Transform> end;
    Ref<Transform> target;
    // Optional: the middle joint bends towards this point.
    Ref<Transform> pole;
    // Bend direction when no pole is set, in the space of the upper bone's parent.
    Vector3 poleDirection = kForward;
    // 0 leaves the animated pose, 1 applies the full solve.
    float weight = 1;
    // Lets both bones lengthen, by up to `maxStretch` times, towards a target beyond reach.
    bool allowStretch = false;
    float maxStretch = 1.5f;
    // The bone-local direction that runs along each bone towards its child.
    Vector3 boneAxis = kUp;
    // Takes each bone's axis from the rest pose (the direction to its child) instead.
    bool boneAxisFromRestPose = false;

    // One solve now. Throws MissingReferenceError naming the missing bone or target, and
    // std::invalid_argument for a weight, stretch or axis that makes no sense.
    void Solve();
    // Takes the current pose as the rest pose: measures the bone lengths (and rest axes).
    // The first solve does this by itself, as does one after a bone has been replaced.
    void Rebind();

    bool bound() const { return binding_.bound; }
    // World lengths measured at binding; 0 before.
    float upperLength() const { return binding_.upperLength; }
    float lowerLength() const { return binding_.lowerLength; }
    // Length factor of the last solve: above 1 only while stretched.
    float stretch() const { return binding_.stretch; }

protected:
    void Awake() override;

private:
    friend class LimbIKSystem;

    // A child bone moved outward to stretch; put back before the next solve unless
    // something else (an animator) has written its position since.
    struct Moved {
        bool active = false;
        Vector3 before{0, 0, 0};
        Vector3 after{0, 0, 0};
    };
    // Run-time state; a copy starts unbound so it measures its own bones.
    struct Binding {
        Binding() = default;
        Binding(const Binding&) : Binding() {}
        Binding& operator=(const Binding&) = delete;
        bool bound = false;
        const void* upper = nullptr;
        const void* middle = nullptr;
        const void* end = nullptr;
        float upperLength = 0;
        float lowerLength = 0;
        Vector3 upperRestAxis{0, 1, 0};
        Vector3 middleRestAxis{0, 1, 0};
        float stretch = 1;
        Moved middleMoved;
        Moved endMoved;
    };
    // Creation order, which the IK system solves in; a copy is a new creation.
    struct Serial {
        Serial();
        Serial(const Serial&) : Serial() {}
        Serial& operator=(const Serial&) = delete;
        std::uint64_t value;
    };

    void Bind(Transform& u, Transform& m, Transform& e);
    void UndoStretch(Transform& m, Transform& e);
    void Validate() const;

    Binding binding_;
    Serial serial_;
};

}  // namespace engine
