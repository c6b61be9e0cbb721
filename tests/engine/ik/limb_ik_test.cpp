/*
 * Checks the pose the limb solver produces: bone lengths, reach, bend side, blending by weight,
 * stretching, degenerate input and refused settings. Each test shapes a limb, sets the component's
 * fields and the target, runs frames and then measures the bones in world space. Expected
 * distances follow from the two bone lengths: the end can be no farther from the root than their
 * sum and no nearer than their difference. Several tests reuse one limb over a series of goals,
 * because a solve begins from the pose the previous one left.
 */
#include "engine/ik/limb_ik.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ik_fixture.h"

using namespace engine;
using ik_test::IkTest;
using ik_test::LimbShape;

namespace {

TEST_F(IkTest, ReachableTargetsAreMetWithTheBoneLengthsKept) {
    struct Case {
        std::string name;
        LimbShape shape;
        // The bones' local axis has to match their offsets. The default up axis suits limbs built
        // along +Y; those along +X need either this flag or an explicit boneAxis.
        bool axisFromRestPose = false;
        Vector3 boneAxis = kUp;
    };
    const std::vector<Case> cases = {
        {"bones along +Y", {}},
        {"bones along +X, rest-pose axis", {{1, 0, 0}, {1, 0, 0}}, true},
        {"bones along +X, set axis", {{1, 0, 0}, {1, 0, 0}}, false, kRight},
        {"uneven bones under a turned, scaled body",
         {{0, 1, 0}, {0, 0.5f, 0}, {3, 1, -2}, AngleAxis(40, {0.3f, 0, 1}), {2, 2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto limb = LoadLimb(c.shape);
        limb.ik->boneAxisFromRestPose = c.axisFromRestPose;
        limb.ik->boneAxis = c.boneAxis;
        const Vector3 root = limb.root();
        // Measured in the world before the first solve. In the scaled case, offsets of 1 and 0.5
        // under a scale of 2 give 2 and 1.
        const float l1 = glm::distance(root, limb.middle->position());
        const float l2 = glm::distance(limb.middle->position(), limb.end->position());
        // Several goals in turn, so each solve starts from the previous solved pose.
        for (const Vector3 dir :
             {Vector3(1, 1, 0), Vector3(-1, 0.2f, 0.5f), Vector3(0, -1, -1), Vector3(0.1f, 1, 0)}) {
            // Eighty percent of full reach keeps the goal solvable for both kinds of limb: 1.6 for
            // two bones of 1, and 2.4 for bones of 2 and 1, whose range is 1 to 3.
            const Vector3 goal = root + glm::normalize(dir) * ((l1 + l2) * 0.8f);
            limb.target->SetPosition(goal);
            Frames(1);
            EXPECT_LT(glm::distance(limb.end->position(), goal), 1e-3f)
                << dir.x << "," << dir.y << "," << dir.z;
            EXPECT_NEAR(glm::distance(limb.root(), limb.middle->position()), l1, 1e-3f);
            EXPECT_NEAR(glm::distance(limb.middle->position(), limb.end->position()), l2, 1e-3f);
        }
        // The component reports world lengths, and a series of solves must not let them drift from
        // the rest pose.
        EXPECT_NEAR(limb.ik->upperLength(), l1, 1e-4f);
        EXPECT_NEAR(limb.ik->lowerLength(), l2, 1e-4f);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(IkTest, GivenOtherBonesItMeasuresThemAfresh) {
    ik_test::Limb arm, leg;
    LoadScene([&](Scene&) {
        arm = ik_test::MakeLimb("Arm");
        leg = ik_test::MakeLimb("Leg", {{0, 2, 0}, {0, 1, 0}, {5, 0, 0}});
    });
    // One frame makes the component measure the arm, so there are old lengths to go stale when the
    // bones are swapped.
    Frames(1);
    ASSERT_FLOAT_EQ(arm.ik->upperLength(), 1.f);
    // Leaves the arm's component as the only one that writes the leg's bones.
    leg.ik->SetEnabled(false);
    arm.ik->upper = leg.upper;
    arm.ik->middle = leg.middle;
    arm.ik->end = leg.end;
    const Vector3 goal = leg.root() + Vector3(2.5f, 0, 0);  // beyond the arm's reach of 2
    arm.target->SetPosition(goal);
    Frames(1);
    EXPECT_FLOAT_EQ(arm.ik->upperLength(), 2.f);
    // The leg reaches 2 + 1 = 3, so a goal at 2.5 is met only if the new lengths are in use.
    EXPECT_LT(glm::distance(leg.end->position(), goal), 1e-3f);
}

TEST_F(IkTest, TargetsOutOfReachAreApproachedAlongTheLineToThem) {
    // Upper 2, lower 1: the end can be anywhere from 1 to 3 away from the root.
    struct Case {
        float targetDistance;
        float endDistance;
    };
    // Beyond 3 the limb is straight and the end stops at 3. Nearer than 1 the upper bone points 2
    // along the line and the lower one folds back, leaving the end at 2 - 1 = 1, past the target.
    // The distance of 3 is the exact limit, where rounding could push the triangle's maths out of
    // range.
    for (const Case c : {Case{10, 3}, Case{3, 3}, Case{0.5f, 1}, Case{0.01f, 1}}) {
        SCOPED_TRACE(c.targetDistance);
        auto limb = LoadLimb({{0, 2, 0}, {0, 1, 0}});
        const Vector3 dir = glm::normalize(Vector3(1, 0.5f, -0.3f));
        limb.target->SetPosition(limb.root() + dir * c.targetDistance);
        Frames(1);
        const Vector3 endOffset = limb.end->position() - limb.root();
        EXPECT_NEAR(glm::length(endOffset), c.endDistance, 1e-3f);
        // A dot product above 0.9999 allows less than one degree of error. It also rules out an
        // end that has the right distance but lies on the far side of the root.
        EXPECT_GT(glm::dot(glm::normalize(endOffset), dir), 0.9999f);
        EXPECT_NEAR(glm::distance(limb.root(), limb.middle->position()), 2.f, 1e-3f);
        EXPECT_NEAR(glm::distance(limb.middle->position(), limb.end->position()), 1.f, 1e-3f);
        if (c.targetDistance >= 3) {
            // Straight: the joint lies on the line to the target.
            EXPECT_GT(glm::dot(glm::normalize(limb.middle->position() - limb.root()), dir), 0.9999f);
        }
    }
}

TEST_F(IkTest, PoleDecidesTheSideTheJointBendsTo) {
    // The chain rests straight up; the target is straight up too, so only the hint picks a side.
    struct Case {
        std::string name;
        std::optional<Vector3> pole;
        Vector3 poleDirection;
        Quaternion bodyRotation;
        Vector3 expectedSide;
    };
    // Turns the body so that its own forward differs from the world's. A direction read in world
    // space would bend the joint at right angles to the expected side and give a dot product near
    // 0.
    const Quaternion quarterTurn = AngleAxis(90, kUp);
    const std::vector<Case> cases = {
        {"pole in front", Vector3(0, 1, 5), kForward, IdentityRotation(), {0, 0, 1}},
        {"pole behind", Vector3(0, 1, -5), kForward, IdentityRotation(), {0, 0, -1}},
        {"pole wins over the direction", Vector3(-4, 0, 0), kForward, IdentityRotation(), {-1, 0, 0}},
        {"direction without a pole", std::nullopt, {1, 0, 0}, IdentityRotation(), {1, 0, 0}},
        {"direction is in the body's space", std::nullopt, kForward, quarterTurn, quarterTurn * kForward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ik_test::Limb limb;
        LoadScene([&](Scene&) {
            // Names just one field, so the others keep their defaults: two upright bones of 1 with
            // the root at the origin.
            limb = ik_test::MakeLimb("Leg", {.bodyRotation = c.bodyRotation});
            if (c.pole) {
                auto pole = GameObject::Create("Pole");
                pole->transform().SetPosition(*c.pole);
                limb.ik->pole = pole->transform();
            }
        });
        limb.ik->poleDirection = c.poleDirection;
        limb.target->SetPosition({0, 1.5f, 0});
        Frames(1);
        const Vector3 joint = limb.middle->position();
        // With the end 1.5 away and bones of 1, the joint stands sqrt(1 - 0.75 * 0.75) = 0.66 off
        // the line, so 0.3 leaves room while still proving the side.
        EXPECT_GT(glm::dot(joint, c.expectedSide), 0.3f);
        EXPECT_LT(glm::distance(limb.end->position(), limb.target->position()), 1e-3f);
    }
}

TEST_F(IkTest, AHintAlongTheChainKeepsTheSideThePoseBendsTo) {
    auto limb = LoadLimb();
    // Rest pose bent towards -X; a pole straight above the root says nothing about the side.
    limb.upper->SetLocalRotation(AngleAxis(30, kForward));
    // The upper bone leans 30 degrees and the lower one 30 the other way, since the -60 adds to
    // its parent's turn. The end is then straight above the root at 2 * cos 30 = 1.73, with the
    // joint 0.5 to the side.
    limb.middle->SetLocalRotation(AngleAxis(-60, kForward));
    auto pole = GameObject::Create("Pole");
    pole->transform().SetPosition({0, 10, 0});
    limb.ik->pole = pole->transform();
    limb.target->SetPosition({0, 1.2f, 0});
    Frames(1);
    // With the end at 1.2, the joint should be sqrt(1 - 0.6 * 0.6) = 0.8 off the line. The
    // existing bend is the only thing left to choose its sign.
    EXPECT_LT(limb.middle->position().x, -0.3f);
    EXPECT_LT(glm::distance(limb.end->position(), limb.target->position()), 1e-3f);
}

TEST_F(IkTest, WeightBlendsFromTheAnimatedPose) {
    auto limb = LoadLimb();
    limb.target->SetPosition({1.2f, 0.8f, 0});
    limb.ik->weight = 0;
    // Several frames, so that even a tiny change made by each solve would add up; the comparisons
    // below are exact.
    Frames(3);
    EXPECT_EQ(limb.upper->localRotation(), IdentityRotation());
    EXPECT_EQ(limb.middle->localRotation(), IdentityRotation());
    EXPECT_EQ(limb.end->position(), Vector3(0, 2, 0));

    // Half way: the end moves off the rest pose but not onto the target.
    limb.ik->weight = 0.5f;
    Frames(1);
    const float restToTarget = glm::distance(Vector3(0, 2, 0), limb.target->position());
    const float halfToTarget = glm::distance(limb.end->position(), limb.target->position());
    // The rest pose is about 1.70 from the target, so this distance must fall between 0.1 and 1.6.
    // The bounds are loose because blending rotations does not put the end at the middle of a
    // straight line.
    EXPECT_GT(halfToTarget, 0.1f);
    EXPECT_LT(halfToTarget, restToTarget - 0.1f);
}

TEST_F(IkTest, StretchLengthensBothBonesUpToItsLimitAndLetsGo) {
    auto limb = LoadLimb();  // two bones of 1
    limb.ik->allowStretch = true;
    limb.ik->maxStretch = 1.5f;
    const Vector3 dir = glm::normalize(Vector3(1, 1, 0));
    struct Step {
        float targetDistance;
        float endDistance;
        float stretch;
    };
    // The reach is 2, so a target at 2.4 needs a stretch of 1.2. One at 5 would need 2.5 and is
    // held at 1.5, which leaves the end at 3. The last target is in reach, so the stretch has to
    // return to 1.
    for (const Step s : {Step{2.4f, 2.4f, 1.2f}, Step{5, 3, 1.5f}, Step{1.5f, 1.5f, 1}}) {
        SCOPED_TRACE(s.targetDistance);
        limb.target->SetPosition(dir * s.targetDistance);
        Frames(1);
        // The body stands at the origin, so a world position's length is its distance from the
        // root.
        EXPECT_NEAR(glm::length(limb.end->position()), s.endDistance, 1e-3f);
        EXPECT_GT(glm::dot(glm::normalize(limb.end->position()), dir), 0.9999f);
        EXPECT_NEAR(limb.ik->stretch(), s.stretch, 1e-4f);
        // An upper bone of 1 becomes exactly as long as the stretch factor, which shows that the
        // two bones share the lengthening.
        EXPECT_NEAR(glm::distance(limb.root(), limb.middle->position()), s.stretch, 1e-3f);
    }
    // Back in reach the bones sit where the rig put them.
    EXPECT_EQ(limb.middle->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(limb.end->localPosition(), Vector3(0, 1, 0));
    // Measures the bones again after stretching; a leftover stretch in the pose would show up as a
    // length above 1.
    limb.ik->Rebind();
    EXPECT_FLOAT_EQ(limb.ik->upperLength(), 1.f);
}

TEST_F(IkTest, DegenerateChainsAndGoalsStayFinite) {
    struct Case {
        std::string name;
        LimbShape shape;
        Vector3 target;
        std::optional<Vector3> pole;
        Vector3 poleDirection = kForward;
        // Follows from the bone lengths. A zero bone leaves the other one's length of 1 whatever
        // the target, equal bones can fold back to 0, and bones of 2 and 1 get no nearer than 1.
        float endDistance;  // expected distance of the end from the root
    };
    const std::vector<Case> cases = {
        {"zero-length upper bone", {{0, 0, 0}, {0, 1, 0}}, {3, 0, 0}, std::nullopt, kForward, 1},
        {"zero-length lower bone", {{0, 1, 0}, {0, 0, 0}}, {0.2f, 0.3f, 0}, std::nullopt, kForward, 1},
        {"both bones zero", {{0, 0, 0}, {0, 0, 0}}, {1, 1, 1}, std::nullopt, kForward, 0},
        {"target on the root, equal bones", {}, {0, 0, 0}, std::nullopt, kForward, 0},
        {"target on the root, uneven bones", {{0, 2, 0}, {0, 1, 0}}, {0, 0, 0}, std::nullopt, kForward, 1},
        {"pole on the chain's line", {}, {0, 1.5f, 0}, Vector3(0, 7, 0), kForward, 1.5f},
        {"pole on the root", {}, {1, 1, 0}, Vector3(0, 0, 0), kForward, std::sqrt(2.f)},
        {"zero pole direction", {}, {1, 1, 0}, std::nullopt, {0, 0, 0}, std::sqrt(2.f)},
        {"direction along the chain", {}, {0, 1.5f, 0}, std::nullopt, kUp, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ik_test::Limb limb;
        LoadScene([&](Scene&) {
            limb = ik_test::MakeLimb("Arm", c.shape);
            if (c.pole) {
                auto pole = GameObject::Create("Pole");
                pole->transform().SetPosition(*c.pole);
                limb.ik->pole = pole->transform();
            }
        });
        limb.ik->poleDirection = c.poleDirection;
        limb.target->SetPosition(c.target);
        // The second frame solves from the first one's result, so a NaN written to a bone would be
        // fed back in.
        Frames(2);
        for (const auto& t : {limb.upper, limb.middle, limb.end}) {
            EXPECT_TRUE(ik_test::Finite(t->position()));
            EXPECT_TRUE(ik_test::Finite(t->rotation()));
        }
        EXPECT_NEAR(glm::length(limb.end->position() - limb.root()), c.endDistance, 1e-3f);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(IkTest, SettingsThatMakeNoSenseAreErrorsThatLeaveThePose) {
    struct Case {
        std::string name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*set)(LimbIK&);
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"weight above 1", [](LimbIK& ik) { ik.weight = 2; }, "weight"},
        {"weight NaN", [](LimbIK& ik) { ik.weight = std::numeric_limits<float>::quiet_NaN(); }, "weight"},
        {"stretch below 1",
         [](LimbIK& ik) {
             ik.allowStretch = true;
             ik.maxStretch = 0.5f;
         },
         "maxStretch"},
        {"zero bone axis", [](LimbIK& ik) { ik.boneAxis = Vector3(0); }, "boneAxis"},
        {"infinite pole direction",
         [](LimbIK& ik) { ik.poleDirection.x = std::numeric_limits<float>::infinity(); }, "poleDirection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto limb = LoadLimb();
        c.set(*limb.ik);
        // A target that can be reached, so a solve that ran in spite of the bad setting would move
        // the end away from (0, 2, 0).
        limb.target->SetPosition({1, 1, 0});
        log_.Clear();
        Frames(1);
        // The three counts together mean that one message names both the setting and the object.
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error, c.fragment), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error, "'Arm'"), 1);
        EXPECT_EQ(limb.end->position(), Vector3(0, 2, 0));
    }
}

}  // namespace
