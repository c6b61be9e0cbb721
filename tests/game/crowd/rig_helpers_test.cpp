/*
 * Checks small helpers around a dancer's rig: arm stretching, a radius clamp for the spine orb,
 * capsule copying, an element placed between camera and orb, and Bezier curves. The component
 * tests wire bare transforms to one helper, run a first frame so that it takes its starting
 * measurements, then move the inputs and compare the outputs after another frame. Expected values
 * come from simple geometry. The curve function is first checked against the written-out
 * polynomial and then serves as the reference for the moving marker.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/crowd/arms_stretcher.h"
#include "game/crowd/bezier_smoother.h"
#include "game/crowd/colliders_copier.h"
#include "game/crowd/orber.h"
#include "game/crowd/pelvis_clamper.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The tolerance applies to each axis separately, not to the length of the difference, and a
// failure shows which axis is off.
void RigExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The position is in world space and is set after parenting, so a child at x 2 under a parent at x
// 1.5 ends up 0.5 away from it. The scene owns the object; the caller gets a reference to its
// transform.
Ref<Transform> RigPoint(const std::string& name, Vector3 at, Transform* parent = nullptr) {
    auto object = GameObject::Create(name, parent);
    object->transform().SetPosition(at);
    return object->transform();
}

using RigHelpersTest = testing_support::EngineTest;

TEST_F(RigHelpersTest, ArmsStretchAboveTheThresholdOnTheLeftArmsReachAndKeepTheirLastScale) {
    Ref<ArmsStretcher> stretcher;
    Ref<Transform> lOrb, rOrb, lUpper, lFore, rUpper, rFore;
    LoadScene([&](Scene&) {
        // Left arm: 1.5 + 0.5 = a reach of 2. The right arm is longer, and still uses it.
        lUpper = RigPoint("LUpper", {0, 0, 0});
        lFore = RigPoint("LFore", {1.5f, 0, 0}, lUpper.TryGet());
        RigPoint("LHand", {2, 0, 0}, lFore.TryGet());
        rUpper = RigPoint("RUpper", {0, 5, 0});
        rFore = RigPoint("RFore", {-3, 5, 0}, rUpper.TryGet());
        auto rHand = RigPoint("RHand", {-6, 5, 0}, rFore.TryGet());
        // Unequal y and z scales let the last two checks prove that stretching writes only x.
        lUpper->SetLocalScale({1, 0.8f, 0.7f});
        // Both orbs start on their upper arm bones, so nothing is stretched during the first
        // frame, and the reach is taken from unscaled arms.
        lOrb = RigPoint("LOrb", {0, 0, 0});
        rOrb = RigPoint("ROrb", {0, 5, 0});
        stretcher = GameObject::Create("FatGuy")->AddComponent<ArmsStretcher>();
        stretcher->stretchRatioThreshold = 1.2f;
        stretcher->maxStretchDelta = 1.5f;
        stretcher->lArmOrbTransform = lOrb;
        stretcher->rArmOrbTransform = rOrb;
        stretcher->lUpperArmBoneTransform = lUpper;
        stretcher->lForearmBoneTransform = lFore;
        stretcher->lHandBoneTransform = GameObject::Find("LHand")->transform();
        stretcher->rUpperArmBoneTransform = rUpper;
        stretcher->rForearmBoneTransform = rFore;
        stretcher->rHandBoneTransform = rHand;
    });
    Frames(1);
    ASSERT_FLOAT_EQ(stretcher->maxDistanceFromUpperArmToHand(), 2.f);
    struct Case {
        float ratio;
        float scale;  // expected x scale after the frame
    };
    // At the threshold: nothing; above: ratio - 0.2, capped at 1.5; back in reach: kept.
    for (const Case& c : {Case{1.2f, 1.f}, Case{1.3f, 1.1f}, Case{2.f, 1.5f}, Case{1.f, 1.5f}}) {
        SCOPED_TRACE(c.ratio);
        // The 0.2 equals the threshold minus 1, so the scale grows from 1 without a jump. A ratio
        // of 1.3 puts the orb 2.6 away and gives 1.1; a ratio of 2 would give 1.8 and is cut to
        // 1.5.
        lOrb->SetPosition({0, 0, -2 * c.ratio});  // distance from the upper bone = ratio × reach
        // The right orb is placed by the left arm's reach of 2 as well. At ratio 1.3 it is 2.6
        // from its bone, well inside the right arm's own 6, and the arm must still stretch.
        rOrb->SetPosition({0, 5 - 2 * c.ratio, 0});
        Frames(1);
        // The cases share one rig and depend on their order: the last expects 1.5 only because the
        // case before it left the bones there.
        for (Transform* bone : {lUpper.TryGet(), lFore.TryGet(), rUpper.TryGet(), rFore.TryGet()})
            EXPECT_NEAR(bone->localScale().x, c.scale, 1e-5f) << bone->gameObject().name;
    }
    EXPECT_EQ(lUpper->localScale().y, 0.8f);
    EXPECT_EQ(lUpper->localScale().z, 0.7f);
}

TEST_F(RigHelpersTest, TheSpineOrbStaysWithinItsRadiusOfTheStartXYAtTheBonesCurrentZ) {
    Ref<Transform> bone, orb;
    LoadScene([&](Scene&) {
        bone = RigPoint("Spine", {0.5f, 1.4f, 0});
        orb = RigPoint("SpineOrb", {0.5f, 2.4f, 0});
        auto clamper = GameObject::Create("FatGuy")->AddComponent<PelvisClamper>();
        clamper->clampedRadius = 1;
        clamper->_boneSpineTransform = bone;
        clamper->_orbSpineTransform = orb;
    });
    // This frame fixes the centre's x and y at the bone's starting point, (0.5, 1.4). It must run
    // before the cases move the bone.
    Frames(1);
    struct Case {
        const char* name;
        Vector3 bone;  // where the bone has moved to (its x and y are not followed)
        Vector3 orb;
        Vector3 expected;
    };
    for (const Case& c : {
             // The orb is 0.6 up and 0.3 forward of the centre, about 0.67 away and so inside the
             // radius of 1.
             Case{"within the radius: left alone", {0.5f, 1.4f, 0}, {0.5f, 2.0f, 0.3f}, {0.5f, 2.0f, 0.3f}},
             Case{"3 sideways: 1 sideways", {0.5f, 1.4f, 0}, {3.5f, 1.4f, 0}, {1.5f, 1.4f, 0}},
             Case{"5 forward of a bone at z 2: 1 ahead of it",
                  {0.5f, 1.4f, 2},
                  {0.5f, 1.4f, 7},
                  {0.5f, 1.4f, 3}},
             Case{"the bone's new x and y do not move the centre",
                  {4, 9, 2},
                  {0.5f, -1.6f, 2},
                  {0.5f, 0.4f, 2}},
         }) {
        SCOPED_TRACE(c.name);
        // The bone moves before the frame runs, since its current z is part of the centre the orb
        // is measured from.
        bone->SetPosition(c.bone);
        orb->SetPosition(c.orb);
        Frames(1);
        // In the last case the orb lies 3 below the starting centre at y 1.4 and is pulled up to
        // 0.4, 1 below it. A centre that followed the bone to (4, 9) would give another point.
        RigExpectNear(orb->position(), c.expected);
    }
}

TEST_F(RigHelpersTest, CollidersCopierCopiesRadiusAndHeightOnly) {
    std::array<Ref<CapsuleCollider>, 4> capsules;
    LoadScene([&](Scene&) {
        for (std::size_t i = 0; i < capsules.size(); ++i)
            capsules[i] = GameObject::Create("Capsule" + std::to_string(i))->AddComponent<CapsuleCollider>();
        capsules[0]->SetRadius(0.7f);
        capsules[0]->SetHeight(3.1f);
        capsules[1]->SetRadius(0.2f);
        capsules[1]->SetHeight(1.3f);
        // The source gets a direction and the target a centre that the other does not share, so
        // copying either property would show in the last two checks.
        capsules[0]->SetDirection(2);
        capsules[2]->SetCenter({0, 1, 0});
        auto copier = GameObject::Create("Dancer")->AddComponent<CollidersCopier>();
        copier->mainGreenCapsuleCollider = capsules[0];
        copier->mainRedCapsuleCollider = capsules[1];
        copier->thisGreenCapsuleCollider = capsules[2];
        copier->thisRedCapsuleCollider = capsules[3];
    });
    Frames(1);
    EXPECT_EQ(capsules[2]->radius(), 0.7f);
    EXPECT_EQ(capsules[2]->height(), 3.1f);
    EXPECT_EQ(capsules[3]->radius(), 0.2f);
    EXPECT_EQ(capsules[3]->height(), 1.3f);
    EXPECT_EQ(capsules[2]->direction(), 1);
    EXPECT_EQ(capsules[2]->center(), Vector3(0, 1, 0));
}

TEST_F(RigHelpersTest, OrberKeepsTheElementOnTheCameraToOrbLineScaledWithTheOrb) {
    Ref<Transform> orb, element;
    Ref<Orber> orber;
    LoadScene([&](Scene&) {
        RigPoint("Main Camera", {0, 0, -10})->gameObject().AddComponent<Camera>();
        orb = RigPoint("Orb", {0, 0, 6});
        // A large scale that is easy to follow: the element is expected to end at 0.5, one
        // hundredth of it.
        orb->SetLocalScale(Vector3(50));
        element = RigPoint("Element", {0, 0, -8});
        element->gameObject().AddComponent<RectTransform>();
        orber = element->gameObject().AddComponent<Orber>();
        orber->_uglyMainOrb = orb;
    });
    Frames(1);
    // 2 to the camera over 14 to the orb.
    EXPECT_FLOAT_EQ(orber->distanceCoef, 2.f / 14.f);
    // The orb moves only after the ratio has been measured. The position expected below still uses
    // 2 / 14, so the ratio is not measured again.
    orb->SetPosition({7, 14, -3});
    Frames(1);
    // The orb is now (7, 14, 7) from the camera and f is 0.2 / 14, so the element lands at (0.1,
    // 0.2, -9.9).
    const float f = 0.1f * 2.f / 14.f;
    RigExpectNear(element->position(), Vector3(0, 0, -10) + f * (Vector3(7, 14, -3) - Vector3(0, 0, -10)));
    RigExpectNear(element->localScale(), Vector3(0.5f));
}

TEST_F(RigHelpersTest, CubErpIsTheCubicBezierAndClampsItsParameter) {
    const Vector3 a{0, 0, 0}, b{1, 3, 0}, c{4, 3, 1}, d{5, 0, 2};
    // Both ends are included: at 0 only the first point has weight, at 1 only the last.
    for (float t : {0.f, 0.25f, 0.5f, 0.9f, 1.f}) {
        const float u = 1 - t;
        RigExpectNear(BezierSmoother::CubErp(a, b, c, d, t),
                      u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d);
    }
    // At the middle of a quadratic curve the weights are 1/4, 1/2 and 1/4.
    RigExpectNear(BezierSmoother::QuadErp(a, b, c, 0.5f), 0.25f * a + 0.5f * b + 0.25f * c);
    // An unclamped polynomial would run past the end points for -0.4 and 1.7; the parameter is
    // held to 0 and 1 instead.
    RigExpectNear(BezierSmoother::CubErp(a, b, c, d, -0.4f), a);
    RigExpectNear(BezierSmoother::CubErp(a, b, c, d, 1.7f), d);
}

TEST_F(RigHelpersTest, TheBezierMarkerRunsOnePassPerSecondFromANegativeStartAndStaysOnEqualPoints) {
    struct Case {
        const char* name;
        std::array<Vector3, 4> points;
        float start;
    };
    for (const Case& c : {Case{"curve", {{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}}, 0.f},
                          Case{"negative start", {{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}}, -0.5f},
                          Case{"four equal points", {{{2, 1, 3}, {2, 1, 3}, {2, 1, 3}, {2, 1, 3}}}, 0.f}}) {
        SCOPED_TRACE(c.name);
        Ref<BezierSmoother> smoother;
        Ref<Transform> marker;
        LoadScene([&](Scene&) {
            smoother = GameObject::Create("Smoother")->AddComponent<BezierSmoother>();
            smoother->pointA = RigPoint("A", c.points[0]);
            smoother->pointB = RigPoint("B", c.points[1]);
            smoother->pointC = RigPoint("C", c.points[2]);
            smoother->pointD = RigPoint("D", c.points[3]);
            // Starts away from the curves, so a marker that is not moved fails in the first frame.
            marker = RigPoint("Marker", {9, 9, 9});
            smoother->pointABCD = marker;
            smoother->interpolateAmount = c.start;
        });
        const auto& p = c.points;
        float t = c.start;
        for (int frame = 0; frame < 40; ++frame) {
            Frames(1, 0.0625);  // exact in binary: 16 frames per pass
            // fmod keeps the sign of a negative value, so a start of -0.5 climbs to 0 in 8 frames
            // before the regular passes begin. From 0, the 40 frames make two and a half passes.
            t = std::fmod(t + 0.0625f, 1.f);
            EXPECT_FLOAT_EQ(smoother->interpolateAmount, t) << "frame " << frame;
            RigExpectNear(marker->position(), BezierSmoother::CubErp(p[0], p[1], p[2], p[3], t));
            // While the amount is still negative the clamp holds the marker on the first point
            // instead of extending the curve backwards.
            if (t <= 0) RigExpectNear(marker->position(), p[0]);
        }
        // Four equal points make a curve without length, and the marker has to rest on that point.
        if (c.points[0] == c.points[3]) RigExpectNear(marker->position(), p[0]);
    }
}

}  // namespace
