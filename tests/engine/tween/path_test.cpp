/*
 * Moves an object along paths and checks where it is at given times. SetUp places the orb under a
 * parent at x = 10, so local and world positions differ. The waypoints leave out the start, which
 * is wherever the transform stands when the tween first runs. Time is shared out by distance along
 * the path, so with linear easing the expected positions follow from the length travelled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/path_tweens.h"
#include "support/vector_expectations.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

// The default tolerance suits straight segments; the curve test passes a wider one because its
// path is sampled.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    testing_support::ExpectNear(actual, expected, tolerance);
}

class PathTweenTest : public tween_testing::TweenTest {
protected:
    void SetUp() override {
        LoadScene([this](Scene&) {
            parent = &GameObject::Create("Parent")->transform();
            parent->SetPosition({10, 0, 0});
            orb = &GameObject::Create("Orb", parent)->transform();
        });
    }
    // Both pointers are borrowed from objects in the loaded scene and do not keep them alive.
    Transform* parent = nullptr;
    Transform* orb = nullptr;
};

TEST_F(PathTweenTest, TimeIsSpreadOverAnUnevenPolylineByLength) {
    // Segments of length 1 and 3: a quarter of the time for the first.
    TweenLocalPath(*orb, {{1, 0, 0}, {1, 3, 0}}, 4.f).SetEase(Ease::Linear);
    // The path is 4 units long and takes 4 s, so the orb covers 1 unit per second: at 1 s it is at
    // the corner, and at 2.5 s it is 1.5 up the second segment.
    Steps(4);
    ExpectNear(orb->localPosition(), {1, 0, 0});
    Steps(6);
    ExpectNear(orb->localPosition(), {1, 1.5f, 0});
    Steps(6);
    EXPECT_EQ(orb->localPosition(), Vector3(1, 3, 0));
}

TEST_F(PathTweenTest, AClosedPathStartsWhereTheOrbIsWhenItFirstRunsAndReturnsThere) {
    // A recording [a, b] released at b: b to a to b at constant speed.
    const Vector3 a{0, 2, 0}, b{4, 2, 0};
    // Since the orb starts at b, the leg that closes the path has no length and takes no time.
    // That leaves two legs of 4 units in 2 s, so 0.5 s covers half a leg.
    TweenLocalPath(*orb, {a, b}, 2.f, {.type = PathType::Linear, .closed = true}).SetEase(Ease::Linear);
    orb->SetLocalPosition(b);  // moved after the tween was made, before it first ran
    Steps(2);
    ExpectNear(orb->localPosition(), {2, 2, 0});
    Steps(2);
    ExpectNear(orb->localPosition(), a);
    Steps(4);
    EXPECT_EQ(orb->localPosition(), b);
}

TEST_F(PathTweenTest, APathWhosePointsAllCoincideHoldsStill) {
    const Vector3 p{1, 2, 3};
    orb->SetLocalPosition(p);
    // The total length is zero, so there is no distance to share the time by. The position must
    // stay at p in every frame, while the passes still count: six frames of 0.25 s make three
    // passes of 0.5 s.
    Tween t = TweenLocalPath(*orb, {p}, 0.5f, {.closed = true}).SetLoops(-1);
    int passes = 0;
    t.OnStepComplete([&] { ++passes; });
    for (int i = 0; i < 6; ++i) {
        Steps(1);
        EXPECT_EQ(orb->localPosition(), p);
    }
    EXPECT_EQ(passes, 3);
}

TEST_F(PathTweenTest, WorldPathsMoveTheWorldPositionUnderAParent) {
    TweenPath(*orb, {{10, 0, 4}}, 1.f).SetEase(Ease::Linear);
    Steps(2);
    ExpectNear(orb->position(), {10, 0, 2});
    // The parent's x = 10 drops out of the local position, leaving only the 2 units travelled in
    // Z.
    ExpectNear(orb->localPosition(), {0, 0, 2});
}

TEST_F(PathTweenTest, CatmullRomPassesThroughItsWaypointsOnACurveAtSteadySpeed) {
    // Symmetric about x = 1, so the apex is reached at half time.
    TweenLocalPath(*orb, {{1, 1, 0}, {2, 0, 0}}, 1.f, {.type = PathType::CatmullRom, .resolution = 20})
        .SetEase(Ease::Linear);
    // The start is stored first, so seen[i] is the position after i frames and seen[8] is the one
    // at 0.5 s.
    std::vector<Vector3> seen{orb->localPosition()};
    for (int i = 0; i < 16; ++i) {
        Steps(1, 0.0625);
        seen.push_back(orb->localPosition());
        if (i == 3) {
            EXPECT_GT(seen.back().y, seen.back().x);  // above the straight chord y = x
        }
    }
    ExpectNear(seen[8], {1, 1, 0}, 1e-3f);
    EXPECT_EQ(seen.back(), Vector3(2, 0, 0));
    // The frames are equally long, so the distance between neighbouring samples measures speed;
    // the longest may exceed the shortest by less than 5 percent.
    float shortest = 1e9f, longest = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const float step = glm::length(seen[i] - seen[i - 1]);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_LT(longest / shortest, 1.05f);
}

TEST_F(PathTweenTest, RelativeWaypointsCountFromTheStart) {
    orb->SetLocalPosition({1, 1, 1});
    TweenLocalPath(*orb, {{0, 2, 0}}, 0.25f).SetRelative();
    Steps(1);
    EXPECT_EQ(orb->localPosition(), Vector3(1, 3, 1));
}

TEST_F(PathTweenTest, APathWhoseTransformIsGoneEndsQuietlyThoughItsTargetWasReplaced) {
    auto keeper = GameObject::Create("Keeper");
    // Gone before the path is built, and gone halfway along it.
    for (int stepsBeforeDestroy : {0, 2}) {
        Transform& mover = GameObject::Create("Mover")->transform();
        Tween t = TweenLocalPath(mover, {{1, 0, 0}, {1, 3, 0}}, 4.f).SetTarget(*keeper);
        Steps(stepsBeforeDestroy);
        Destroy(mover.gameObject());
        Steps(3);  // the object's memory goes at the end of the first of these frames
        EXPECT_FALSE(t.isActive()) << "destroyed after " << stepsBeforeDestroy << " steps";
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PathTweenTest, BadPathsAreRefusedWhenMade) {
    EXPECT_THROW(TweenLocalPath(*orb, {}, 1.f), std::invalid_argument);
    EXPECT_THROW(TweenLocalPath(*orb, {{1, 0, 0}}, 1.f, {.type = PathType::CatmullRom, .resolution = 0}),
                 std::invalid_argument);
    EXPECT_THROW(TweenLocalPath(*orb, {{std::nanf(""), 0, 0}}, 1.f), std::invalid_argument);
}

}  // namespace
