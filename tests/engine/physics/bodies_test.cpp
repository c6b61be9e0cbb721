/*
 * Checks how rigidbodies and colliders behave under the physics world: integration, forces,
 * kinematic motion, transform syncing, contacts, removal, copying and error handling. The tests
 * make objects through the fixture's helpers, advance time in fixed steps or whole frames, then
 * read transforms, velocities, ray hits and the world's counts. Expected values are worked out
 * from the step length, so they describe the stepped simulation and not the continuous formula.
 * Many tests switch gravity off first, so that the one effect they look at is the only source of
 * motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Physics;
using engine::Quaternion;

constexpr float kTol = 1e-3f;
constexpr float kG = 9.81f;

// Fall of a body from rest after n steps of dt, as the semi-implicit integrator has it.
float FallAfter(int steps, float dt) {
    // Velocity is updated before position, so step k moves the body by g * dt * dt * k, and the
    // sum of 1 to n is n(n + 1) / 2. Fifty steps of 0.02 s give 9.81 * 0.0004 * 1275 = 5.003,
    // where the continuous formula gives 4.905; the tolerance in use tells them apart.
    return kG * dt * dt * static_cast<float>(steps * (steps + 1)) / 2;
}

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, GravityPullsDynamicBodiesEveryFixedStep) {
    engine::SphereCollider& ball = Ball("ball", {0, 10, 0});
    engine::Rigidbody& body = Body(ball);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -kG, 0));
    Seconds(1.0);  // 60 frames of 1/60 s hold 50 fixed steps of 0.02 s
    EXPECT_NEAR(ball.transform().position().y, 10 - FallAfter(50, kStep), kTol);
    EXPECT_NEAR(body.velocity().y, -kG * 50 * kStep, kTol);

    Physics::SetGravity({2, 0, 0});
    // The body is falling at about 9.8 by now; without this the check that y stays put would fail.
    body.SetVelocity({0, 0, 0});
    const Vector3 start = ball.transform().position();
    Step(10);
    // 55 is the sum of 1 to 10, so ten steps at 2 units per second squared move it 0.044.
    EXPECT_NEAR(ball.transform().position().x - start.x, 2 * kStep * kStep * 55, kTol);
    EXPECT_NEAR(ball.transform().position().y, start.y, kTol);

    body.useGravity = false;
    body.SetVelocity({0, 0, 0});
    const Vector3 still = ball.transform().position();
    Step(10);
    // Exact equality: with no gravity and no velocity the step must not disturb the position at
    // all.
    EXPECT_EQ(ball.transform().position(), still);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float velocityAfterStep;  // for 10 units along X on 2 kg
        float velocityAtOnce;
    };
    // Force gives 10 / 2 * 0.02 = 0.1 and Acceleration ignores the mass and gives 0.2, both only
    // once a step has run. Impulse gives 10 / 2 = 5 and VelocityChange 10, both as soon as the
    // call returns.
    const Case cases[] = {
        {ForceMode::Force, 10 / 2.f * kStep, 0},
        {ForceMode::Acceleration, 10 * kStep, 0},
        {ForceMode::Impulse, 5, 5},
        {ForceMode::VelocityChange, 10, 10},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        engine::BoxCollider& box = Box("box", {x, 0, 0});
        // Earlier boxes stay in the scene and keep moving, so each new one starts far away from
        // them.
        x += 100;
        engine::Rigidbody& body = Body(box);
        body.SetMass(2);
        body.AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(body.velocity().x, c.velocityAtOnce, kTol);
        Step();
        EXPECT_NEAR(body.velocity().x, c.velocityAfterStep, kTol);
        Step();  // a force lasts one step
        EXPECT_NEAR(body.velocity().x, c.velocityAfterStep, kTol);
    }
}

TEST_F(BodyTest, DragSlowsABodyEachStep) {
    Physics::SetGravity({0, 0, 0});
    engine::Rigidbody& body = Body(Ball("ball", {0, 0, 0}));
    body.SetDrag(5);
    body.SetVelocity({10, 0, 0});
    Step();
    // The drag is applied implicitly: 10 / 1.1 = 9.09. An explicit 10 * (1 - 0.1) would give 9 and
    // fail.
    EXPECT_NEAR(body.velocity().x, 10 / (1 + 5 * kStep), kTol);
}

TEST_F(BodyTest, KinematicBodiesFollowMovesAndIgnoreForces) {
    engine::BoxCollider& box = Box("mover", {0, 0, 0});
    engine::Rigidbody& body = Body(box, true);
    // Kinematic bodies take neither impulses nor a set velocity, and do so silently; the velocity
    // read back is still zero.
    body.AddForce({100, 0, 0}, ForceMode::Impulse);
    body.SetVelocity({5, 0, 0});
    EXPECT_EQ(body.velocity(), Vector3(0, 0, 0));
    Step(5);
    EXPECT_EQ(box.transform().position(), Vector3(0, 0, 0));  // no gravity either

    body.MovePosition({1, 0, 0});
    body.MoveRotation(engine::QuaternionFromEuler({0, 90, 0}));
    EXPECT_EQ(box.transform().position(), Vector3(0, 0, 0));  // takes effect at the step
    Step();
    EXPECT_EQ(box.transform().position(), Vector3(1, 0, 0));
    EXPECT_NEAR(box.transform().eulerAngles().y, 90, 0.01f);
    // The velocity comes from the distance covered in the step, 1 / 0.02 = 50. The next step has
    // no new goal, so it must fall back to zero.
    EXPECT_NEAR(body.velocity().x, 1 / kStep, 0.01f);
    Step();
    EXPECT_NEAR(glm::length(body.velocity()), 0, kTol);

    // Moving the transform of a kinematic body is motion too: the body takes its velocity.
    box.transform().SetPosition({1, 0.5f, 0});
    Step();
    EXPECT_NEAR(body.velocity().y, 0.5f / kStep, 0.01f);
}

TEST_F(BodyTest, AKinematicBodyPushesADynamicOne) {
    Physics::SetGravity({0, 0, 0});
    engine::Rigidbody& pusher = Body(Box("pusher", {-2, 0, 0}), true);
    engine::SphereCollider& ball = Ball("ball", {0, 0, 0});
    engine::Rigidbody& body = Body(ball);
    // Moves 0.1 per step, which is 5 units per second, and ends at x = 0 where the ball began. The
    // checks ask only for a clear push, not for an exact contact response.
    for (int i = 1; i <= 20; ++i) {
        pusher.MovePosition({-2 + 0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_GT(body.velocity().x, 1.f);
    EXPECT_GT(ball.transform().position().x, 0.4f);
}

TEST_F(BodyTest, MovedTransformsTeleportDynamicBodiesKeepingTheirVelocity) {
    Physics::SetGravity({0, 0, 0});
    engine::SphereCollider& ball = Ball("ball", {0, 0, 0});
    engine::Rigidbody& body = Body(ball);
    body.SetVelocity({3, 0, 0});
    Step();
    EXPECT_NEAR(ball.transform().position().x, 3 * kStep, 1e-5f);
    ball.transform().SetPosition({10, 0, 0});
    Step();
    // The step takes in the new place first and then moves on by 3 * 0.02 = 0.06, so the ball ends
    // at 10.06 and not back at 0.12.
    EXPECT_NEAR(ball.transform().position().x, 10 + 3 * kStep, 1e-5f);
    EXPECT_NEAR(body.velocity().x, 3, 1e-5f);
    // On a dynamic body this is a teleport as well: the velocity stays 3 and does not turn into
    // the jump's distance over the step time.
    body.MovePosition({-5, 0, 0});
    Step();
    EXPECT_NEAR(ball.transform().position().x, -5 + 3 * kStep, 1e-5f);
}

// A step that leaves an awake body where it was does not write its transform (game code's
// pose stays exact, and nothing below it is marked moved), unless a body above it moved it.
TEST_F(BodyTest, TheStepWritesOnlyTheTransformsItMoved) {
    Physics::SetGravity({0, 0, 0});
    engine::SphereCollider& still = Ball("still", {0, 0, 0});
    Body(still);
    const Quaternion turn = glm::angleAxis(0.7f, glm::normalize(Vector3(1, 2, 3)));
    still.transform().SetRotation(turn);
    // Read back from the transform, so the exact comparison below is against what it really holds
    // and not against the value passed in.
    const Quaternion set = still.transform().rotation();
    // The first step takes in the rotation set above; the pose version is recorded only after
    // that.
    Step();
    const std::uint64_t pose = still.transform().poseVersion();
    Step(3);
    EXPECT_EQ(still.transform().poseVersion(), pose);
    EXPECT_EQ(still.transform().rotation(), set);

    // A dynamic child at rest in Bullet under a falling parent body: the parent's write
    // carries the child's transform along, so the child's own write puts it back.
    engine::SphereCollider& parent = Ball("parent", {10, 0, 0});
    engine::Rigidbody& parentBody = Body(parent);
    parentBody.SetVelocity({0, -5, 0});
    engine::GameObject& childObject = Object("child", {10, 3, 0}, 0, &parent.transform());
    auto child = childObject.AddComponent<engine::SphereCollider>();
    Body(*child);
    Step(5);
    // Five steps at -5 move the parent by -0.5. Carried along without a write of its own, the
    // child would be at 2.5 instead of 3.
    EXPECT_NEAR(parent.transform().position().y, -25 * kStep, 1e-4f);
    EXPECT_NEAR(childObject.transform().position().y, 3, 1e-4f);
}

TEST_F(BodyTest, BodiesRestOnStaticCollidersAndFallThroughIgnoredLayers) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, 3);
    engine::SphereCollider& onFloor = Ball("resting", {0, 2, 0}, 0.5f, 0);
    engine::SphereCollider& ghost = Ball("ghost", {3, 2, 0}, 0.5f, 8);
    Body(onFloor);
    Body(ghost);
    // Set as (3, 8) and asked as (8, 3), since the pair has no order.
    Physics::IgnoreLayerCollision(3, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 3));
    Step(100);
    // The floor's top is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
    EXPECT_NEAR(onFloor.transform().position().y, 0.5f, 0.01f);
    // A hundred steps of free fall cover 19.8, which takes the ghost to about -17.8.
    EXPECT_LT(ghost.transform().position().y, -10.f);

    Physics::IgnoreLayerCollision(3, 8, false);
    ghost.transform().SetPosition({3, 2, 0});
    // A teleport keeps velocity, and the ghost has reached almost 20 units per second by now, so
    // it is stopped before the drop is repeated.
    ghost.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    Step(100);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.01f);
}

TEST_F(BodyTest, ABodyWithOnlyATriggerFallsAndCarriesIt) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    engine::SphereCollider& probe = Ball("probe", {0, 2, 0});
    probe.isTrigger = true;
    Body(probe);
    Step(50);
    const float y = 2 - FallAfter(50, kStep);
    EXPECT_NEAR(probe.transform().position().y, y, kTol);  // nothing solid to land on
    engine::RaycastHit hit;
    // Cast upwards from below, so the ray meets the fallen probe, whose lowest point is about
    // -3.5, before the floor's underside at -1.
    ASSERT_TRUE(Physics::Raycast(engine::Ray({0, -10, 0}, {0, 1, 0}), hit));
    EXPECT_EQ(hit.collider.TryGet(), &probe);
    EXPECT_NEAR(hit.point.y, y - 0.5f, kTol);
}

TEST_F(BodyTest, ColliderOnAChildShapesItsAncestorsBody) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    engine::GameObject& root = Object("root", {0, 3, 0});
    engine::Rigidbody& body = *root.AddComponent<engine::Rigidbody>();
    engine::GameObject& foot = Object("foot", {0, 2, 0}, 0, &root.transform());
    foot.AddComponent<engine::BoxCollider>();
    // The foot has no body of its own; its collider attaches to the nearest one above it, which is
    // the root's.
    EXPECT_EQ(foot.GetComponent<engine::BoxCollider>()->attachedRigidbody().TryGet(), &body);
    Step(150);
    // The foot (one unit below the root's origin, half a unit tall each way) lands on the floor.
    EXPECT_NEAR(foot.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(root.transform().position().y, 1.5f, 0.02f);
    // Only the root counts as a body. The floor is a static collider and the foot is part of the
    // root.
    EXPECT_EQ(world().bodyCount(), 1u);
}

TEST_F(BodyTest, BodiesThatLeaveTheWorldComeBackAtRest) {
    Physics::SetGravity({0, 0, 0});
    engine::Rigidbody& body = Body(Ball("ball", {0, 0, 0}));
    body.SetVelocity({4, 0, 0});
    body.gameObject().SetActive(false);
    // Deactivating takes the body out of the world at once, without waiting for a step.
    EXPECT_EQ(world().bodyCount(), 0u);
    body.gameObject().SetActive(true);
    EXPECT_EQ(body.velocity(), Vector3(0, 0, 0));
    body.SetVelocity({4, 0, 0});
    body.SetIsKinematic(true);
    // Going kinematic and back drops the velocity just as leaving the world does, so 4 must not
    // return.
    body.SetIsKinematic(false);
    EXPECT_EQ(body.velocity(), Vector3(0, 0, 0));
}

// Removal leaves holes in the world's lists and squeezes them out later; a removed body's
// colliders (solid ones and a trigger) stay behind as static ones.
TEST_F(BodyTest, RemovingBodiesAndCollidersInAnyOrderKeepsTheRestWorking) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<engine::Rigidbody*> balls;
    for (int i = 0; i < 12; ++i) balls.push_back(&Body(Ball("ball", {static_cast<float>(i) * 2 - 12, 1, 0})));
    engine::GameObject& rig = Object("rig", {0, 0, 10});
    engine::Rigidbody& rigBody = *rig.AddComponent<engine::Rigidbody>();
    rigBody.SetIsKinematic(true);
    for (int i = 0; i < 3; ++i)
        Object("bone", {0, 0, 10 + static_cast<float>(i) * 2}, 0, &rig.transform())
            .AddComponent<engine::SphereCollider>();
    auto sensor = Object("sensor", {3, 0, 10}, 0, &rig.transform()).AddComponent<engine::SphereCollider>();
    sensor->isTrigger = true;
    Step();
    // A rider from the middle of the body's list first, then every other ball and the body.
    engine::DestroyImmediate(rig.transform().GetChild(1).gameObject());
    // Frees balls 0, 2, 4, 6, 8 and 10. Their pointers stay in the vector but must not be used
    // again, so later loops visit odd indices only.
    for (std::size_t i = 0; i < balls.size(); i += 2) engine::DestroyImmediate(balls[i]->gameObject());
    // Taken before the component goes: the last pointer in the vector is dead after Destroy takes
    // effect, while the object and its transform live on.
    engine::Transform& bodiless = balls.back()->transform();
    engine::Destroy(*balls.back());
    engine::Destroy(rigBody);
    // Destroy, unlike DestroyImmediate, is deferred, so a frame has to pass before the counts are
    // right.
    Frames(1);
    const float bodilessHeight = bodiless.position().y;
    // Twelve balls less six destroyed and one stripped leaves 5; the rig's body is gone as well.
    EXPECT_EQ(world().bodyCount(), 5u);
    // The floor, the six balls that are left (one without a body), and two bones plus the sensor.
    EXPECT_EQ(world().colliderCount(), 1u + 6 + 3);
    Step(60);
    // The balls that kept their bodies fell onto the floor; the one that lost its body stayed.
    for (std::size_t i = 1; i + 1 < balls.size(); i += 2)
        EXPECT_NEAR(balls[i]->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(bodiless.position().y, bodilessHeight);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine::Ray({0, 0, 0}, {0, 0, 1}), hit));
    // The rig's colliders outlived its body, so a hit must not lead to the removed one.
    EXPECT_FALSE(hit.rigidbody());
    EXPECT_TRUE(Physics::Raycast(engine::Ray({3, 0, 0}, {0, 0, 1}), hit));
    // The lists still take new members after the squeeze.
    engine::Rigidbody& late = Body(Ball("late", {15, 3, 0}));
    Step(60);
    EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, CopiesGetTheirOwnBodiesAndColliders) {
    engine::SphereCollider& ball = Ball("crowd", {0, 0, 0}, 0.75f, 9);
    ball.isTrigger = true;
    engine::Rigidbody& body = Body(ball);
    body.SetMass(3);
    body.useGravity = false;
    body.SetVelocity({1, 0, 0});
    engine::Ref<engine::GameObject> copy =
        engine::Instantiate(ball.gameObject(), nullptr, {5, 0, 0}, {1, 0, 0, 0});
    auto copiedBall = copy->GetComponent<engine::SphereCollider>();
    auto copiedBody = copy->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(copiedBall && copiedBody);
    EXPECT_TRUE(copiedBall->inWorld() && copiedBody->inWorld());
    EXPECT_EQ(copiedBall->radius(), 0.75f);
    EXPECT_TRUE(copiedBall->isTrigger);
    EXPECT_EQ(copiedBody->mass(), 3.f);
    EXPECT_FALSE(copiedBody->useGravity);
    // Mass, radius and flags are copied, but the copy starts at rest although the original moves
    // at 1.
    EXPECT_EQ(copiedBody->velocity(), Vector3(0, 0, 0));  // settings, not motion
    EXPECT_EQ(world().colliderCount(), 2u);
    EXPECT_EQ(world().bodyCount(), 2u);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine::Ray({5, 5, 0}, {0, -1, 0}), hit));
    // The original is at x = 0 with a radius of 0.75, out of this ray's way, so a hit proves that
    // the copy has a working collider of its own.
    EXPECT_EQ(hit.collider.TryGet(), copiedBall.TryGet());
}

// The same scene simulated twice, each in a fresh context, ends in exactly the same state.
std::vector<float> RunPileScene() {
    // Declared first so that it outlives the raw pointers gathered below. Poses are returned as
    // plain numbers because the objects do not outlast this function.
    engine::Engine context;
    auto make = [](const char* name, const Vector3& p, const Vector3& euler, bool sphere) {
        engine::GameObject& g = *engine::GameObject::Create(name);
        g.transform().SetPosition(p);
        g.transform().SetEulerAngles(euler);
        if (sphere)
            g.AddComponent<engine::SphereCollider>();
        else
            g.AddComponent<engine::BoxCollider>();
        return &g;
    };
    make("floor", {0, -0.5f, 0}, {0, 0, 0}, false)->transform().SetLocalScale({20, 1, 20});
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 8; ++i) {
        const float f = static_cast<float>(i);
        engine::GameObject* g =
            make("piece", {0.3f * f - 1, 1 + 1.1f * f, 0.2f * f}, {17 * f, 31 * f, 7 * f}, i % 2);
        g->AddComponent<engine::Rigidbody>()->SetMass(1 + f);
        pieces.push_back(g);
    }
    context.StepSeconds(2.0);
    std::vector<float> state;
    for (engine::GameObject* g : pieces) {
        const Vector3 p = g->transform().position();
        const Quaternion q = g->transform().rotation();
        // Seven numbers per piece, so 56 in all, and index 1 is the height of the first piece.
        state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return state;
}

TEST_F(BodyTest, SimulationIsDeterministic) {
    const std::vector<float> first = RunPileScene();
    const std::vector<float> second = RunPileScene();
    // Compares without a tolerance, because the slightest difference in order or rounding between
    // the runs counts as a failure. A NaN would fail it too, as it is not equal to itself.
    EXPECT_EQ(first, second);
    // Without this, two runs in which nothing moved would also be equal. The first piece starts at
    // height 1.
    EXPECT_LT(first[1], 1 + 1.1f * 0);  // the pile did fall
}

TEST_F(BodyTest, BadSettingsAreErrors) {
    engine::Rigidbody& body = Body(Ball("ball", {0, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(body.SetMass(0), std::invalid_argument);
    // NaN is tried apart from zero, because a check for mass <= 0 alone is false for NaN.
    EXPECT_THROW(body.SetMass(nan), std::invalid_argument);
    EXPECT_THROW(body.SetDrag(-1), std::invalid_argument);
    EXPECT_THROW(body.AddForce({nan, 0, 0}), std::invalid_argument);
    // An all-zero quaternion has no length to divide by, so it cannot be normalized into a
    // rotation.
    EXPECT_THROW(body.MoveRotation(Quaternion(0, 0, 0, 0)), std::invalid_argument);
    EXPECT_THROW(Physics::SetGravity({0, nan, 0}), std::invalid_argument);
    EXPECT_THROW(Physics::IgnoreLayerCollision(0, 32), std::out_of_range);
    EXPECT_THROW(world().Simulate(0), std::invalid_argument);
    auto box = body.gameObject().AddComponent<engine::BoxCollider>();
    EXPECT_THROW(box->SetSize({1, -1, 1}), std::invalid_argument);
    auto capsule = body.gameObject().AddComponent<engine::CapsuleCollider>();
    EXPECT_THROW(capsule->SetDirection(3), std::out_of_range);
    EXPECT_THROW(capsule->SetHeight(nan), std::invalid_argument);
    // The refused SetMass calls left the default mass in place, so a setter has to check its value
    // before storing it.
    EXPECT_EQ(body.mass(), 1.f);
}

}  // namespace
}  // namespace physics_test
