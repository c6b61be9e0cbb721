/*
 * Builds small scenes of boxes, balls and capsules and checks what rays and swept spheres report
 * about them: whether something is hit, how far away, at which point and with which normal. Most
 * scenes lie along the Z axis and are probed from the origin, so an expected distance is simply
 * the Z of the near surface. The later tests change a collider, its transform or its body and cast
 * again, sometimes with no step in between, because a cast has to see the world as it stands at
 * that moment. Where a test runs through a table, its cases either clean up after themselves or
 * build on one another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "physics_fixture.h"
#include "support/vector_expectations.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;

// An absolute tolerance, fit for scenes a few units deep. Floats near 2000 are already about
// 0.0001 apart, so the long-distance test passes a looser 1e-2 of its own.
constexpr float kCastTol = 1e-3f;

// Supplies the default tolerance for vectors. The inner call has to stay qualified: a bare
// ExpectNear would find this function again and recurse without end.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kCastTol) {
    testing_support::ExpectNear(actual, expected, tolerance);
}

class CastTest : public PhysicsTest {
protected:
    // Starts at the origin with a unit direction along +Z, so a hit's distance equals the Z of its
    // point. The expected numbers in this fixture's tests lean on that.
    const Ray forward{Vector3(0, 0, 0), Vector3(0, 0, 1)};
};

// The boxes are one unit deep, so their near faces lie at 4.5 and 9.5. Reach is tested just short
// of a face and just past it: 9.4 misses the far box and 9.6 finds it. A mask of layer 4 must look
// straight through the near box.
TEST_F(CastTest, RaycastFindsTheNearestColliderInTheMaskAndWithinReach) {
    Box("near", {0, 0, 5});
    Box("far", {0, 0, 10}, {1, 1, 1}, 4);
    struct Case {
        LayerMask mask;
        float distance;
        const char* expected;  // null: no hit
        float hitDistance;
    };
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, Physics::kInfinity, "near", 4.5f},
        {LayerMask::FromLayer(4), Physics::kInfinity, "far", 9.5f},
        {LayerMask::FromLayer(4), 9.4f, nullptr, 0},
        {LayerMask::FromLayer(4), 9.6f, "far", 9.5f},
        {Physics::kAllLayers, 4.4f, nullptr, 0},
        {LayerMask::Nothing(), Physics::kInfinity, nullptr, 0},
        {LayerMask::FromLayer(2), Physics::kInfinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mask ") + std::to_string(c.mask.value) + " distance " +
                     std::to_string(c.distance));
        RaycastHit hit;
        const bool found = Physics::Raycast(forward, hit, c.distance, c.mask);
        // Has to be an assertion that stops the test: after an unexpected miss, the lines below
        // would read a collider that was never filled in.
        ASSERT_EQ(found, c.expected != nullptr);
        // The overload without a hit result must give the same answer for the same reach and mask.
        EXPECT_EQ(Physics::Raycast(forward, c.distance, c.mask), found);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_NEAR(hit.distance, c.hitDistance, kCastTol);
        ExpectNear(hit.point, {0, 0, c.hitDistance});
        ExpectNear(hit.normal, {0, 0, -1});
    }
}

// The wall is 2 thick around Z 2000, so its faces lie at 1999 and 2001. Its small X and Y offsets
// still leave the ray well inside the 10 by 10 face.
TEST_F(CastTest, UnlimitedRaysStayPreciseFarAway) {
    Box("wall", {0.2f, -0.3f, 2000}, {10, 10, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 1999.f, 1e-2f);
    // The direction has length 2 on purpose. Distance is counted in world units, 4000 - 2001 =
    // 1999; a cast that counted in direction lengths would report 999.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 4000), Vector3(0, 0, -2), hit));
    EXPECT_NEAR(hit.distance, 1999.f, 1e-2f);
    ExpectNear(hit.normal, {0, 0, 1});
}

// The colliders are made out of order, so a list in creation order would fail. The box at X 3
// reaches only to X 2.5 and must not be listed.
TEST_F(CastTest, RaycastAllListsEveryColliderNearestFirst) {
    Box("c", {0, 0, 9});
    Box("a", {0, 0, 3});
    Ball("b", {0, 0, 6});
    Box("aside", {3, 0, 6});
    const auto hits = Physics::RaycastAll(forward);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "a");
    EXPECT_EQ(hits[1].collider->gameObject().name, "b");
    EXPECT_EQ(hits[2].collider->gameObject().name, "c");
    EXPECT_NEAR(hits[1].distance, 5.5f, kCastTol);
    // The near surfaces lie at 2.5, 5.5 and 8.5, so a reach of 5 leaves just the first.
    EXPECT_EQ(Physics::RaycastAll(forward, 5.f).size(), 1u);
}

TEST_F(CastTest, TriggersAreHitUnlessTheCastOrTheWorldSaysOtherwise) {
    Box("zone", {0, 0, 3}).isTrigger = true;
    Box("wall", {0, 0, 6});
    // Checks with EXPECT because a fatal ASSERT contains a bare return, which does not compile in
    // a lambda that returns a name.
    auto first = [&](QueryTriggerInteraction q) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(forward, hit, Physics::kInfinity, Physics::kAllLayers, q));
        return hit.collider->gameObject().name;
    };
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "zone");
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "wall");
    // From here on UseGlobal means "skip triggers", while an explicit Collide still overrides the
    // world's setting. The two checks above depend on running before this switch.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "wall");
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), "zone");
}

// The surrounding box spans -2 to 2, so both casts begin inside it and leave through its face at Z
// 2. Neither the start nor that exit may count as a hit.
TEST_F(CastTest, CastsDoNotReportWhatTheyStartIn) {
    Box("around", {0, 0, 0}, {4, 4, 4});
    Box("ahead", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ahead");
    ASSERT_TRUE(Physics::SphereCast(forward, 0.5f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "ahead");
}

TEST_F(CastTest, SphereCastTouchesWhatARayPassesBy) {
    Ball("target", {0.9f, 0, 5}, 0.5f, 9);
    Box("blocker", {0, 0, 2});  // layer 0, outside the mask
    const LayerMask lookAtable = LayerMask::GetMask("LookAtableLayer");
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(forward, hit, 10, lookAtable));
    EXPECT_FALSE(Physics::SphereCast(forward, 0.f, hit, 10, lookAtable));  // radius 0 is a ray

    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3(0, 0, 1), hit, 10, lookAtable));
    EXPECT_EQ(hit.collider->gameObject().name, "target");
    // At first touch the centres are 1 apart, 0.9 of it sideways, which leaves sqrt(0.19), about
    // 0.436, along Z. The sphere's centre has then travelled about 4.564.
    const float travel = 5 - std::sqrt(1 - 0.81f);  // centres one unit apart
    EXPECT_NEAR(hit.distance, travel, kCastTol);
    // With equal radii the touching point is halfway between the two centres, about (0.45, 0,
    // 4.782). The reported distance is the centre's travel, not the distance to this point.
    ExpectNear(hit.point, {0.45f, 0, (travel + 5) / 2});
    // The normal points from the target's centre towards the sweeping sphere, back against the
    // cast.
    ExpectNear(hit.normal, glm::normalize(Vector3(-0.9f, 0, travel - 5)));

    // A reach of 0.01 less than the travel must miss, so the limit applies to the centre's path
    // and not to the sphere's leading edge.
    EXPECT_FALSE(Physics::SphereCast(forward, 0.5f, hit, travel - 0.01f, lookAtable));
    ASSERT_TRUE(Physics::SphereCast(forward, 0.5f, hit, 10, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "blocker");
    // The blocker ends a single cast but not a listing: the sweep goes on through it and finds the
    // ball as well.
    EXPECT_EQ(Physics::SphereCastAll(forward, 0.5f, 10, Physics::kAllLayers).size(), 2u);
}

TEST_F(CastTest, ScaleCentreAndAxisShapeTheColliders) {
    // Makes a bare object at Z 10 with no parent, so its local scale is also its world scale. Each
    // block below destroys its object before the next one starts; a leftover would stand in the
    // way of the next ray.
    auto place = [&](const char* name, const Vector3& scale) -> engine::GameObject& {
        engine::GameObject& g = Object(name, {0, 0, 10});
        g.transform().SetLocalScale(scale);
        return g;
    };
    auto first = [&] {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(forward, hit));
        return hit.distance;
    };
    {
        engine::GameObject& g = place("box", {2, 2, 3});
        g.AddComponent<engine::BoxCollider>();
        EXPECT_NEAR(first(), 8.5f, kCastTol);  // size 1 × 3 along Z
        g.GetComponent<engine::BoxCollider>()->SetCenter({0, 0, -1});
        // The centre moves by -1 × 3 to Z 7, and the half depth of 1.5 puts the face at 5.5. An
        // unscaled centre would give 7.5.
        EXPECT_NEAR(first(), 5.5f, kCastTol);  // the centre is scaled too
        engine::DestroyImmediate(g);
    }
    {
        engine::GameObject& g = place("ball", {1, 3, 1});
        g.AddComponent<engine::SphereCollider>();
        // The Y scale of 3 makes the radius 1.5 in all directions, so the surface is at 8.5 even
        // though the Z scale is 1. A sphere cannot be stretched into an ellipsoid.
        EXPECT_NEAR(first(), 8.5f, kCastTol);  // radius 0.5 × the largest axis
        engine::DestroyImmediate(g);
    }
    {
        engine::GameObject& g = place("capsule", {1, 1, 2});
        auto capsule = g.AddComponent<engine::CapsuleCollider>();
        capsule->SetDirection(2);
        EXPECT_NEAR(first(), 8.f, kCastTol);  // height 2 × 2 along Z
        capsule->SetDirection(0);
        // Lying across the ray, the capsule shows its side: the radius becomes 0.5 × 2 = 1 and the
        // surface is at 9.
        EXPECT_NEAR(first(), 9.f, kCastTol);  // along X: radius 0.5 × the larger of Y and Z
        capsule->SetHeight(0.2f);             // shorter than its caps: a sphere
        g.transform().SetLocalScale({1, 1, 1});
        EXPECT_NEAR(first(), 9.5f, kCastTol);
        engine::DestroyImmediate(g);
    }
}

// No step runs in this test, so the casts themselves must pick up the moved parent. The child goes
// from Z 5 to Z 7 and its near face from 4.5 to 6.5.
TEST_F(CastTest, CollidersFollowTheirTransformsWithoutAStep) {
    engine::GameObject& parent = Object("parent", {0, 0, 0});
    engine::GameObject& child = Object("child", {0, 0, 5}, 0, &parent.transform());
    child.AddComponent<engine::BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kCastTol);
    parent.transform().SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_NEAR(hit.distance, 6.5f, kCastTol);
    // The child stays 5 away from its parent but now to the side, at Z 2, so the ray along the
    // axis finds nothing.
    parent.transform().SetEulerAngles({0, 90, 0});  // swings the child off the ray
    EXPECT_FALSE(Physics::Raycast(forward, hit));
}

// The sync passes over a collider whose transform did not report a change and whose
// settings did not move: every kind of change to a still collider shows at the very next cast.
TEST_F(CastTest, EveryChangeToAStillColliderShowsAtTheNextCast) {
    // The changes are plain function pointers, so the lambdas may not capture; what they need
    // comes in as arguments. `distanceAfter` is ignored where no hit is expected.
    struct Case {
        const char* name;
        void (*change)(engine::SphereCollider&, engine::Transform& grandparent);
        bool hitAfter;
        float distanceAfter;
    };
    // The ball starts at Z 5 with radius 0.5. Radius 2 brings its surface to 3, a centre of -1
    // brings it to 3.5, and a scale of 3 gives 15 - 1.5 = 13.5. The trigger and layer cases turn
    // into misses because the casts ignore triggers and look at layer 0 only.
    const Case cases[] = {
        {"radius set", [](auto& ball, auto&) { ball.SetRadius(2); }, true, 3},
        {"centre set",
         [](auto& ball, auto&) {
             ball.SetCenter({0, 0, -1});
         },
         true, 3.5f},
        {"made a trigger", [](auto& ball, auto&) { ball.isTrigger = true; }, false, 0},
        {"layer changed", [](auto& ball, auto&) { ball.gameObject().SetLayer(4); }, false, 0},
        {"grandparent moved after a read below it",
         [](auto& ball, auto& grandparent) {
             grandparent.SetPosition({0, 0, 1});
             (void)ball.transform().position();  // game code cleans the pose before the sync
             // Both moves must arrive. A sync that missed this second one because the pose had
             // been read in between would report 5.5 instead of 6.5.
             grandparent.SetPosition({0, 0, 2});
         },
         true, 6.5f},
        {"grandparent scaled",
         [](auto&, auto& grandparent) {
             grandparent.SetLocalScale({3, 3, 3});
         },
         true, 13.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& grandparent = Object("grandparent", {0, 0, 0});
        engine::GameObject& parent = Object("parent", {0, 0, 0}, 0, &grandparent.transform());
        engine::SphereCollider& ball =
            *Object("ball", {0, 0, 5}, 0, &parent.transform()).AddComponent<engine::SphereCollider>();
        RaycastHit hit;
        // Two casts and a step: the collider is synced, then left alone as unchanged.
        ASSERT_TRUE(Physics::Raycast(forward, hit, Physics::kInfinity, LayerMask::FromLayer(0),
                                     QueryTriggerInteraction::Ignore));
        Step();
        ASSERT_TRUE(Physics::Raycast(forward, hit, Physics::kInfinity, LayerMask::FromLayer(0),
                                     QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.distance, 4.5f, kCastTol);
        c.change(ball, grandparent.transform());
        EXPECT_EQ(Physics::Raycast(forward, hit, Physics::kInfinity, LayerMask::FromLayer(0),
                                   QueryTriggerInteraction::Ignore),
                  c.hitAfter);
        if (c.hitAfter) {
            EXPECT_NEAR(hit.distance, c.distanceAfter, kCastTol);
        }
        // The next case puts a new ball in the same place, so this family must be gone before its
        // first cast.
        engine::DestroyImmediate(grandparent);
    }
}

// A body's one collider is the body's shape only while it sits at the body's origin: turning
// the object keeps it so, a centre needs a compound, and a centre taken away again drops it.
TEST_F(CastTest, ABodysOwnColliderIsFoundWhereItsTurnAndCentrePutIt) {
    engine::BoxCollider& collider = Box("box", {0, 0, 10}, {1, 1, 3});
    Body(collider, true);
    struct Change {
        const char* name;
        void (*apply)(engine::BoxCollider&, engine::Transform&);
        float distance;  // below 0: the ray misses it
    };
    // The changes pile up on one object, so their order matters. The quarter turn swaps the depth
    // of 3 for the width of 1, moving the face from 8.5 to 9.5. With the turn still on, a centre
    // of +2 along local X points towards the ray's start, giving 10 - 2 - 0.5 = 7.5. Turned back,
    // the same centre puts the box between X 1.5 and 2.5, beside the ray.
    const Change changes[] = {
        {"as made", [](auto&, auto&) {}, 8.5f},
        {"turned a quarter",
         [](auto&, auto& t) {
             t.SetEulerAngles({0, 90, 0});
         },
         9.5f},
        {"given a centre",
         [](auto& box, auto&) {
             box.SetCenter({2, 0, 0});
         },
         7.5f},
        {"turned back, the centre off the ray",
         [](auto&, auto& t) {
             t.SetEulerAngles({0, 0, 0});
         },
         -1},
        {"centre taken away",
         [](auto& box, auto&) {
             box.SetCenter({0, 0, 0});
         },
         8.5f},
        {"turned again",
         [](auto&, auto& t) {
             t.SetEulerAngles({0, 90, 0});
         },
         9.5f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(collider, collider.transform());
        for (int look = 0; look < 2; ++look) {  // straight after the change, then after a step
            RaycastHit hit;
            ASSERT_EQ(Physics::Raycast(forward, hit), c.distance >= 0);
            if (c.distance >= 0) {
                EXPECT_NEAR(hit.distance, c.distance, kCastTol);
            }
            Step();
        }
    }
}

// A step moves bodies after Bullet took their bounds; a cast straight after the step must
// see them where they went, not where the bounds were.
TEST_F(CastTest, ABodyMovedByAStepIsFoundWhereItWentAtTheNextCast) {
    // Without gravity the ball's path comes from its velocity alone.
    Physics::SetGravity({0, 0, 0});
    engine::Rigidbody& body = Body(Ball("ball", {0, 10, 5}));
    body.SetVelocity({0, -50, 0});  // a metre per step, twice its size
    Step();
    // The ray is aimed at the height actually reached, so small integration errors do not disturb
    // the distance check.
    const float y = body.transform().position().y;
    ASSERT_NEAR(y, 9, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, y, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 4.5f, kCastTol);
    // The ball now spans about 8.5 to 9.5 in Y, so the height it started from must be empty.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, 0, 1}), hit));
}

// The body sits on the root, which has no collider of its own; the shapes belong to two children
// on different layers. A mask for layer 9 must therefore see past the arm to the hip, although
// both are parts of one body.
TEST_F(CastTest, ABodysChildCollidersKeepTheirOwnLayers) {
    engine::GameObject& root = Object("root", {0, 0, 0});
    engine::Rigidbody& body = *root.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    Object("arm", {0, 0, 5}, 4, &root.transform()).AddComponent<engine::BoxCollider>();
    Object("hip", {0, 0, 8}, 9, &root.transform()).AddComponent<engine::SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit, Physics::kInfinity, LayerMask::FromLayer(9)));
    EXPECT_EQ(hit.collider->gameObject().name, "hip");
    EXPECT_NEAR(hit.distance, 7.5f, kCastTol);
    EXPECT_EQ(hit.rigidbody().TryGet(), &body);
    // The hit's transform is that of the object with the body, while its collider remains the
    // child that was struck.
    EXPECT_EQ(&hit.transform(), &root.transform());
    ASSERT_TRUE(Physics::Raycast(forward, hit, Physics::kInfinity, LayerMask::FromLayer(4)));
    EXPECT_EQ(hit.collider->gameObject().name, "arm");
    // Moving the root carries the arm from Z 5 to Z 6, and the cast sees it without a step.
    root.transform().SetPosition({0, 0, 1});
    ASSERT_TRUE(Physics::Raycast(forward, hit, Physics::kInfinity, LayerMask::FromLayer(4)));
    EXPECT_NEAR(hit.distance, 5.5f, kCastTol);
}

// Each way out of the world is followed by a cast that must miss, and each way back by one that
// must hit. The collider count shows that an inactive or destroyed object is really taken out, not
// just skipped by casts.
TEST_F(CastTest, DisabledInactiveAndDestroyedCollidersLeaveTheWorld) {
    engine::BoxCollider& box = Box("box", {0, 0, 5});
    EXPECT_EQ(world().colliderCount(), 1u);
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(forward));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(forward));
    box.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(forward));
    EXPECT_EQ(world().colliderCount(), 0u);
    box.gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(forward));
    engine::Destroy(box.gameObject());
    // Destroy, unlike DestroyImmediate, is given a frame to take effect before the checks.
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(forward));
    EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(CastTest, BadCastsAreErrors) {
    Box("box", {0, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_THROW(Physics::Raycast(forward, hit, -1), std::invalid_argument);
    // NaN compares false with every number, so a simple test for a negative distance would let it
    // through.
    EXPECT_THROW(Physics::Raycast(forward, hit, nan), std::invalid_argument);
    // A zero direction has no length to normalise by, so it is an error and not a miss.
    EXPECT_THROW(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 0), hit), std::invalid_argument);
    EXPECT_THROW(Physics::Raycast(Vector3(nan, 0, 0), Vector3(0, 0, 1), hit), std::invalid_argument);
    EXPECT_THROW(Physics::SphereCast(forward, -0.5f, hit), std::invalid_argument);
    EXPECT_THROW(Physics::SphereCast(Vector3(0, 0, 0), 1, Vector3(0, nan, 0), hit), std::invalid_argument);
    // Zero is the smallest legal reach: it finds nothing here and does not throw.
    EXPECT_FALSE(Physics::Raycast(forward, hit, 0));
}

}  // namespace
}  // namespace physics_test
