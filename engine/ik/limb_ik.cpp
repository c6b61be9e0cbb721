/*
 * Rotates two bones so the end of the limb reaches a target, using bone lengths and rest axes
 * measured when the chain is bound. Awake hands the component to the IK system, which later calls
 * Solve. A solve checks the settings, binds again if a bone was replaced and takes off the
 * previous stretch, so it starts from unstretched bones. SolveTwoBoneWith then gives the joint
 * positions, and the upper bone is turned before the middle one because turning it moves the
 * middle joint.
 */
#include "engine/ik/limb_ik.h"

#include <spdlog/fmt/fmt.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/ik/direction_math.h"
#include "engine/ik/limb_ik_system.h"
#include "engine/ik/two_bone_chain.h"

namespace engine {

namespace {

// The Ref's own error, prefixed with the field so the log says which link is missing.
Transform& Need(const Ref<Transform>& ref, const char* field) {
    try {
        return *ref;
    } catch (const MissingReferenceError& e) {
        throw MissingReferenceError(std::string("LimbIK ") + field + ": " + e.what());
    }
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Show(const Vector3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// Turns the bone so that its axis points along `desired`, blended by weight.
void Aim(Transform& bone, const Vector3& localAxis, const Vector3& desired, float weight) {
    const float len = glm::length(desired);
    // A zero or NaN length gives no direction to aim at, so the bone keeps its rotation.
    if (!(len > kIkTiny)) return;
    const Quaternion now = bone.rotation();
    const Vector3 current = glm::normalize(now * localAxis);
    // The shortest world-space turn is applied on top of the current rotation, so the animated
    // twist carries through instead of being rebuilt.
    const Quaternion solved = RotationBetween(current, desired / len) * now;
    bone.SetRotation(weight >= 1.f ? solved : glm::slerp(now, solved, weight));
}

}  // namespace

LimbIK::Serial::Serial() {
    // Atomic, so components built on different threads still get distinct numbers; the first is 1.
    static std::atomic<std::uint64_t> next{0};
    value = ++next;
}

void LimbIK::Awake() {
    LimbIKSystem::Current().Add(*this);
}

void LimbIK::Validate() const {
    // Written as a negated range test so that NaN is rejected as well.
    if (!(weight >= 0.f && weight <= 1.f))
        throw std::invalid_argument(fmt::format("LimbIK weight must be between 0 and 1, got {}", weight));
    if (allowStretch && !(maxStretch >= 1.f && std::isfinite(maxStretch)))
        throw std::invalid_argument(fmt::format("LimbIK maxStretch must be at least 1, got {}", maxStretch));
    if (!Finite(boneAxis) || glm::length(boneAxis) <= kIkTiny)
        throw std::invalid_argument("LimbIK boneAxis must be a non-zero direction, got " + Show(boneAxis));
    if (!Finite(poleDirection))
        throw std::invalid_argument("LimbIK poleDirection must be finite, got " + Show(poleDirection));
}

void LimbIK::Bind(Transform& u, Transform& m, Transform& e) {
    Binding& b = binding_;
    b.bound = true;
    b.upper = &u;
    b.middle = &m;
    b.end = &e;
    b.stretch = 1;
    // The records are dropped here without being undone, so callers take the stretch off first
    // when the middle and end bones are unchanged.
    b.middleMoved = {};
    b.endMoved = {};
    const Vector3 upperSpan = m.position() - u.position();
    const Vector3 lowerSpan = e.position() - m.position();
    b.upperLength = glm::length(upperSpan);
    b.lowerLength = glm::length(lowerSpan);
    const Vector3 axis = glm::normalize(boneAxis);
    // The inverse rotation brings the world-space span into the bone's own space; a bone of no
    // length falls back to boneAxis.
    b.upperRestAxis = NormalizedOr(glm::inverse(u.rotation()) * upperSpan, axis);
    b.middleRestAxis = NormalizedOr(glm::inverse(m.rotation()) * lowerSpan, axis);
}

void LimbIK::UndoStretch(Transform& m, Transform& e) {
    for (auto [t, moved] : {std::pair{&m, &binding_.middleMoved}, std::pair{&e, &binding_.endMoved}}) {
        if (moved->active && t->localPosition() == moved->after) t->SetLocalPosition(moved->before);
        moved->active = false;
    }
    binding_.stretch = 1;
}

void LimbIK::Rebind() {
    Transform& u = Need(upper, "upper");
    Transform& m = Need(middle, "middle");
    Transform& e = Need(end, "end");
    // The stretch is ours, not the rig's: measure without it.
    if (binding_.bound && binding_.middle == &m && binding_.end == &e) UndoStretch(m, e);
    Bind(u, m, e);
}

void LimbIK::Solve() {
    Transform& u = Need(upper, "upper");
    Transform& m = Need(middle, "middle");
    Transform& e = Need(end, "end");
    Transform& t = Need(target, "target");
    Validate();
    if (!binding_.bound || binding_.upper != &u || binding_.middle != &m || binding_.end != &e) {
        // Here only the upper bone was replaced, so the old stretch must come off before Bind
        // measures the lengths.
        if (binding_.bound && binding_.middle == &m && binding_.end == &e) UndoStretch(m, e);
        Bind(u, m, e);
    }
    UndoStretch(m, e);
    const Vector3 goalPosition = t.position();
    if (!Finite(goalPosition))
        throw std::invalid_argument("LimbIK target position is not finite: " + Show(goalPosition));
    // Checked after the undo, so a weight of 0 also removes the last stretch.
    if (weight <= 0.f) return;

    const Vector3 axis = glm::normalize(boneAxis);
    const Vector3 upperAxis = boneAxisFromRestPose ? binding_.upperRestAxis : axis;
    const Vector3 middleAxis = boneAxisFromRestPose ? binding_.middleRestAxis : axis;
    const Vector3 root = u.position();

    TwoBoneGoal goal;
    goal.root = root;
    goal.target = goalPosition;
    goal.upperLength = binding_.upperLength;
    goal.lowerLength = binding_.lowerLength;
    Transform* chainParent = u.parent();
    if (Transform* p = pole.TryGet())
        goal.bendHint = p->position() - root;
    else
        goal.bendHint = chainParent ? chainParent->rotation() * poleDirection : poleDirection;
    goal.maxStretch = allowStretch ? maxStretch : 1.f;
    // Read only when the goal needs them, before any bone moves: m and e are moved below, so
    // an up-front read of their world pose would be thrown away.
    const TwoBoneSolution solved = SolveTwoBoneWith(
        goal, [&] { return NormalizedOr(e.position() - root, u.rotation() * upperAxis); },
        // A hint along the chain says nothing about the side: keep the side the pose has.
        [&] { return m.position() - root; });
    // Weight scales the stretch too: a solved factor of 1.5 at weight 0.5 gives 1.25.
    const float stretch = 1.f + (solved.stretch - 1.f) * weight;

    Aim(u, upperAxis, solved.middle - root, weight);
    if (stretch > 1.f) {
        binding_.middleMoved = {true, m.localPosition(), {}};
        // The upper bone is already aimed, so moving the joint out along the line from the root
        // lengthens the bone without changing its direction.
        m.SetPosition(root + (m.position() - root) * stretch);
        // Read back after the world-space write, so the exact comparison in UndoStretch sees the
        // value the transform holds.
        binding_.middleMoved.after = m.localPosition();
    }
    // At partial weight the joint is not at solved.middle, so the middle bone aims from where the
    // joint really ended up.
    const Vector3 joint = m.position();
    Aim(m, middleAxis, solved.end - joint, weight);
    if (stretch > 1.f) {
        binding_.endMoved = {true, e.localPosition(), {}};
        e.SetPosition(joint + (e.position() - joint) * stretch);
        binding_.endMoved.after = e.localPosition();
    }
    binding_.stretch = stretch;
}

}  // namespace engine
