/*
 * Moves strikers into and out of crowd dancers and checks what the contact does. The main dancer's
 * striker raises OnBadHit and stops the dancer's animator, while a shadow's striker only tints the
 * skin and marks the hearts. Each test steps one frame before the first move, with the striker
 * still apart, so that the contact starts at a moment the test chooses.
 */
#include <gtest/gtest.h>

#include "game/crowd/crowd_fixture.h"

namespace crowd_test {
namespace {

const engine::Color kStrikerWhite{1, 1, 1, 1}, kStrikerRed{1, 0, 0, 1}, kStrikerGreen{0, 1, 0, 1};

class AliceStrikerTest : public CrowdTest {};

TEST_F(AliceStrikerTest, TheMainDancerTouchingACrowdDancerIsOneBadHitPerContactStartAndStopsItsDance) {
    Ref<AliceStriker> striker;
    CrowdDancer alice, bystander;
    LoadScene([&](engine::Scene&) {
        striker = MakeStriker("FatGuy", {0, 0, -5});
        alice = MakeCrowdDancer("Alice", {0, 0, 0});
        bystander = MakeCrowdDancer("Bystander", {3, 0, 0}, kLimbLayer);
    });
    int badHits = 0;
    striker->OnBadHit.Add([&] { ++badHits; });
    Frames(1, kStep);

    MoveTo(*striker, {0, 0, 0});
    EXPECT_EQ(badHits, 1);
    EXPECT_FALSE(alice.animator->enabled());
    Frames(5, kStep);  // staying in touch is no new hit
    MoveTo(*striker, {0, 0, -5});
    EXPECT_EQ(badHits, 1);  // nor is the contact's end
    // The dance is already stopped, yet a fresh contact counts again: hits follow contact starts,
    // not the animator's state.
    MoveTo(*striker, {0, 0, 0});
    EXPECT_EQ(badHits, 2);

    // Only layer 9 counts: the bystander's collider is on the limb layer.
    MoveTo(*striker, {3, 0, 0});
    EXPECT_EQ(badHits, 2);
    EXPECT_TRUE(bystander.animator->enabled());
    // The main dancer never tints anybody.
    EXPECT_EQ(alice.skin->material()->color, kStrikerWhite);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(AliceStrikerTest, AShadowDancerTintsACrowdDancerRedWhileTouchingAndGreenAfterWithoutABadHit) {
    Ref<AliceStriker> striker;
    CrowdDancer alice;
    Ref<AssCollisionObservable> hearts;
    LoadScene([&](engine::Scene&) {
        // Stands 50 units away and takes no part in the contact.
        MakeStriker("FatGuy", {0, 0, -50});
        striker = MakeStriker("Shadow", {0, 0, -5}, true, "Limb");
        alice = MakeCrowdDancer("Alice", {0, 0, 0});
        hearts = AddHearts(alice);
    });
    int badHits = 0;
    striker->OnBadHit.Add([&] { ++badHits; });
    Frames(1, kStep);

    MoveTo(*striker, {0, 0, 0});
    EXPECT_EQ(alice.skin->material()->color, kStrikerRed);
    // The hearts' flag follows the contact along with the skin, on at its start and off at its
    // end.
    EXPECT_TRUE(hearts->isRed);
    MoveTo(*striker, {0, 0, -5});
    EXPECT_EQ(alice.skin->material()->color, kStrikerGreen);
    EXPECT_FALSE(hearts->isRed);
    EXPECT_EQ(badHits, 0);
    EXPECT_TRUE(alice.animator->enabled());
}

TEST_F(AliceStrikerTest, ACrowdDancerWithoutItsBodyChildLogsAnErrorAfterTheBadHitIsRaised) {
    Ref<AliceStriker> striker;
    Ref<engine::GameObject> bare;
    LoadScene([&](engine::Scene&) {
        striker = MakeStriker("FatGuy", {0, 0, -5});
        // The crowd layer and a collider are enough for a contact, but the object has no children.
        bare = engine::GameObject::Create("Bare");
        bare->SetLayer(kCrowdLayer);
        bare->AddComponent<engine::SphereCollider>();
    });
    int badHits = 0;
    striker->OnBadHit.Add([&] { ++badHits; });
    Frames(1, kStep);
    MoveTo(*striker, {0, 0, 0});
    // The hit is counted although the missing child then cuts the handling short, so the event
    // goes out first.
    EXPECT_EQ(badHits, 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
    Frames(3, kStep);  // the game runs on
}

}  // namespace
}  // namespace crowd_test
