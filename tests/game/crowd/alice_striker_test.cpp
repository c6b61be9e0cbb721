/*
 * Checks what happens when a dancer's striker collider touches a crowd dancer. A main dancer
 * raises its bad-hit event and stops the touched dancer's animator, while a shadow dancer tints
 * the touched dancer red during contact and green afterwards, without a bad hit. The tests build
 * both sides with the crowd fixture, count events through OnBadHit, and move the striker in and
 * out of touch one physics step at a time. They also check that the right dancer is reached
 * wherever it hangs in the hierarchy, and that a dancer lacking its body child gives a logged
 * error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/crowd/crowd_fixture.h"

namespace crowd_test {
namespace {

// White is the colour the fixture gives to new skins, so a skin that is still white has not been
// tinted.
const engine::Color kStrikerWhite{1, 1, 1, 1}, kStrikerRed{1, 0, 0, 1}, kStrikerGreen{0, 1, 0, 1};

class AliceStrikerTest : public CrowdTest {};

TEST_F(AliceStrikerTest, TheMainDancerTouchingACrowdDancerIsOneBadHitPerContactStartAndStopsItsDance) {
    Ref<AliceStriker> striker;
    CrowdDancer alice, bystander;
    LoadScene([&](engine::Scene&) {
        striker = MakeStriker("FatGuy", {0, 0, -5});
        alice = MakeCrowdDancer("Alice", {0, 0, 0});
        // Its collider is on the limb layer instead of the crowd layer; apart from layer and place
        // it is built just like Alice.
        bystander = MakeCrowdDancer("Bystander", {3, 0, 0}, kLimbLayer);
    });
    int badHits = 0;
    striker->OnBadHit.Add([&] { ++badHits; });
    // One frame out of touch comes first, so the move that follows is the start of a contact.
    Frames(1, kStep);

    // This moves the limb that carries the striker, not the root of the dancer. Both spheres have
    // radius 0.25, so they touch within 0.5 and are well apart at a distance of 5.
    MoveTo(*striker, {0, 0, 0});
    EXPECT_EQ(badHits, 1);
    EXPECT_FALSE(alice.animator->enabled());
    Frames(5, kStep);  // staying in touch is no new hit
    MoveTo(*striker, {0, 0, -5});
    EXPECT_EQ(badHits, 1);  // nor is the contact's end
    MoveTo(*striker, {0, 0, 0});
    // Leaving and coming back is a new contact, so the count goes up again.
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
        // The main dancer's limb stays 50 units away and takes no part in the contact.
        MakeStriker("FatGuy", {0, 0, -50});
        striker = MakeStriker("Shadow", {0, 0, -5}, true, "Limb");
        alice = MakeCrowdDancer("Alice", {0, 0, 0});
        // The hearts sit on the same object as the touched collider, and their isRed flag follows
        // the contact just as the tint does.
        hearts = AddHearts(alice);
    });
    int badHits = 0;
    striker->OnBadHit.Add([&] { ++badHits; });
    Frames(1, kStep);

    MoveTo(*striker, {0, 0, 0});
    EXPECT_EQ(alice.skin->material()->color, kStrikerRed);
    EXPECT_TRUE(hearts->isRed);
    MoveTo(*striker, {0, 0, -5});
    EXPECT_EQ(alice.skin->material()->color, kStrikerGreen);
    EXPECT_FALSE(hearts->isRed);
    EXPECT_EQ(badHits, 0);
    // Unlike the main dancer's touch, the shadow's leaves the crowd dancer dancing.
    EXPECT_TRUE(alice.animator->enabled());
}

// Where the touched dancer stands. Under a group or a sublevel, the scene root's child 1 is
// some other object (a spawner, a lane, another dancer's body); the contact must still reach
// the dancer touched and nobody else.
struct Placement {
    const char* name;
    // Builds what stands above the dancer and returns its parent (null: it stands alone).
    std::function<engine::Transform*(CrowdDancer& neighbour)> above;
};

// In the grouped cases the root's child 1 is a different trap: a plain object, an object with a
// renderer that could be tinted by mistake, and a complete dancer body with its own animator and
// skin.
const Placement kPlacements[] = {
    {"alone", [](CrowdDancer&) -> engine::Transform* { return nullptr; }},
    {"in a group whose child 1 is a spawner",
     [](CrowdDancer&) -> engine::Transform* {
         auto crowd = engine::GameObject::Create("Crowd");
         engine::GameObject::Create("LookAtTarget", &crowd->transform());
         engine::GameObject::Create("SpawnerLeft", &crowd->transform());
         // This is the group's child 2, after the target and the spawner, so the dancer stands two
         // levels below the scene root.
         return &engine::GameObject::Create("AreaDancers", &crowd->transform())->transform();
     }},
    {"riding under a sublevel whose child 1 is a lane",
     [](CrowdDancer&) -> engine::Transform* {
         auto sublevel = engine::GameObject::Create("SubLevel2");
         engine::GameObject::Create("Floor", &sublevel->transform());
         engine::GameObject::Create("LaneLeft", &sublevel->transform())->AddComponent<engine::MeshRenderer>();
         return &sublevel->transform();
     }},
    {"under another dancer, whose body is its root's child 1",
     [](CrowdDancer& neighbour) -> engine::Transform* { return &neighbour.root->transform(); }},
};

TEST_F(AliceStrikerTest, AContactReachesTheDancerTouchedWhereverItStands) {
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        Ref<AliceStriker> main, shadow;
        CrowdDancer alice, neighbour;
        LoadScene([&](engine::Scene&) {
            main = MakeStriker("FatGuy", {0, 0, -5});
            shadow = MakeStriker("Shadow", {0, 0, -5}, true, "Limb");
            // The neighbour is built before the placement runs, because the last placement hangs
            // Alice under it.
            neighbour = MakeCrowdDancer("Neighbour", {10, 0, 0});
            alice = MakeCrowdDancer("Alice", {0, 0, 0});
            // The true argument keeps Alice's world position. Under the neighbour at x = 10 she
            // must still stand at the origin, where both strikers are sent.
            if (engine::Transform* parent = placement.above(neighbour))
                alice.root->transform().SetParent(parent, true);
        });
        int badHits = 0;
        main->OnBadHit.Add([&] { ++badHits; });
        Frames(1, kStep);

        // The shadow comes and goes before the main dancer moves in, so the tint and the bad hit
        // are seen separately.
        MoveTo(*shadow, {0, 0, 0});
        EXPECT_EQ(alice.skin->material()->color, kStrikerRed);
        MoveTo(*shadow, {0, 0, -5});
        EXPECT_EQ(alice.skin->material()->color, kStrikerGreen);
        MoveTo(*main, {0, 0, 0});
        EXPECT_EQ(badHits, 1);
        EXPECT_FALSE(alice.animator->enabled());
        // Under the neighbour, a lookup by way of the scene root would stop and tint this dancer
        // instead of Alice.
        EXPECT_TRUE(neighbour.animator->enabled());
        EXPECT_EQ(neighbour.skin->material()->color, kStrikerWhite);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    }
}

TEST_F(AliceStrikerTest, ACrowdDancerWithoutItsBodyChildLogsAnErrorAfterTheBadHitIsRaised) {
    Ref<AliceStriker> striker;
    Ref<engine::GameObject> bare;
    LoadScene([&](engine::Scene&) {
        striker = MakeStriker("FatGuy", {0, 0, -5});
        // The collider is on the root itself and there are no children, so the contact passes the
        // layer check but finds no body to stop.
        bare = engine::GameObject::Create("Bare");
        bare->SetLayer(kCrowdLayer);
        bare->AddComponent<engine::SphereCollider>();
    });
    int badHits = 0;
    striker->OnBadHit.Add([&] { ++badHits; });
    Frames(1, kStep);
    MoveTo(*striker, {0, 0, 0});
    EXPECT_EQ(badHits, 1);
    // Exactly one error for the contact, and the event had already reached its listeners.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
    Frames(3, kStep);  // the game runs on
}

}  // namespace
}  // namespace crowd_test
