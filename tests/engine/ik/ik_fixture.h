/*
 * Gives the IK tests a two-bone limb that is wired up and ready to solve, plus the checks and the
 * base class they share. LimbShape describes the rest pose, MakeLimb turns it into objects inside
 * a scene builder, and Limb hands back the parts a test moves or measures. LoadLimb wraps those
 * steps for tests that need a single limb.
 */
#pragma once
// A limb on a body: Body > Upper > Middle > End, a free Target and a LimbIK on the body.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ik/limb_ik.h"
#include "support/engine_fixture.h"

namespace ik_test {

struct Limb {
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::Transform> upper, middle, end, target;
    engine::Ref<engine::LimbIK> ik;

    // Read from the bone on each call, so it follows a body that has moved; reach is measured from
    // here.
    engine::Vector3 root() const { return upper->position(); }
};

struct LimbShape {
    engine::Vector3 upperOffset{0, 1, 0};  // middle's local position under upper
    engine::Vector3 lowerOffset{0, 1, 0};  // end's local position under middle
    engine::Vector3 bodyPosition{0, 0, 0};
    engine::Quaternion bodyRotation = engine::IdentityRotation();
    // Scales the world bone lengths too: an offset of 1 under a scale of 2 gives a bone of 2.
    engine::Vector3 bodyScale{1, 1, 1};
};

// Call inside a scene builder.
inline Limb MakeLimb(const std::string& name = "Arm", const LimbShape& shape = {}) {
    using namespace engine;
    Limb limb;
    limb.body = GameObject::Create(name);
    limb.body->transform().SetLocalPosition(shape.bodyPosition);
    limb.body->transform().SetLocalRotation(shape.bodyRotation);
    limb.body->transform().SetLocalScale(shape.bodyScale);
    limb.upper = GameObject::Create("Upper", &limb.body->transform())->transform();
    auto middle = GameObject::Create("Middle", limb.upper.get());
    middle->transform().SetLocalPosition(shape.upperOffset);
    limb.middle = middle->transform();
    auto end = GameObject::Create("End", limb.middle.get());
    end->transform().SetLocalPosition(shape.lowerOffset);
    limb.end = end->transform();
    // Has no parent, so the body's position, turn and scale do not carry the goal along. The name
    // prefix tells the targets of several limbs apart.
    limb.target = GameObject::Create(name + "Target")->transform();
    limb.ik = limb.body->AddComponent<LimbIK>();
    limb.ik->upper = limb.upper;
    limb.ik->middle = limb.middle;
    limb.ik->end = limb.end;
    limb.ik->target = limb.target;
    return limb;
}

inline bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

class IkTest : public testing_support::EngineTest {
protected:
    Limb LoadLimb(const LimbShape& shape = {}) {
        Limb limb;
        // The builder fills the local through a reference, so the handles are valid only because
        // LoadScene has run it by the time it returns.
        LoadScene([&](engine::Scene&) { limb = MakeLimb("Arm", shape); });
        return limb;
    }
};

}  // namespace ik_test
