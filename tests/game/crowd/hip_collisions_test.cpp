/*
 * Checks what a touch on a dancer's hip collider or on a loose body sets off: heart bursts, a
 * knock-over, a kick, and a collider that follows the pelvis. A touch is made by placing a
 * kinematic limb on the target with MoveTo, which also runs the physics step that reports the
 * contact. A second touch needs the limb moved away and back, because the reactions are tied to
 * contact being made. The limb's layer decides whether a touch counts: layer 4 does, and the tests
 * use layer 0 for one that must be ignored.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_streams.h"
#include "game/crowd/ass_shaker.h"
#include "game/crowd/crowd_fixture.h"
#include "game/crowd/on_contact_enterer.h"
#include "game/crowd/on_contact_impulser.h"
#include "support/vector_expectations.h"

namespace crowd_test {
namespace {

// A kinematic limb (layer 4, or another layer) that touches whatever it is moved onto.
Ref<engine::GameObject> MakeLimb(const std::string& name, const Vector3& at, int layer = kLimbLayer) {
    // The radius equals that of the hip collider, so the two touch once their centres are less
    // than 0.5 apart: 0.3 is a touch, 5 is well clear.
    auto limb = engine::GameObject::Create(name);
    limb->transform().SetPosition(at);
    limb->SetLayer(layer);
    limb->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    limb->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return limb;
}

// Striker, dancer and both limbs start far apart, so nothing touches until a test moves a limb.
// Without a striker, striker_ stays null and must not be dereferenced.
class HeartsTest : public CrowdTest {
protected:
    void Build(bool withStriker = true) {
        LoadScene([=, this](engine::Scene&) {
            if (withStriker) striker_ = MakeStriker("FatGuy", {0, 0, -50});
            alice_ = MakeCrowdDancer("Alice", {0, 0, 0});
            hearts_ = AddHearts(alice_);
            limb_ = MakeLimb("Limb", {0, 0, -5});
            other_ = MakeLimb("OtherLayer", {0, 0, 5}, 0);
        });
        // One step with everything apart, so the first MoveTo in a test makes a new contact.
        Frames(1, kStep);
    }
    bool HeartsPlaying() const { return hearts_->heartParticleSystem->isPlaying(); }
    bool BrokenPlaying() const { return hearts_->brokenHeartParticleSystem->isPlaying(); }

    Ref<AliceStriker> striker_;
    CrowdDancer alice_;
    Ref<AssCollisionObservable> hearts_;
    Ref<engine::GameObject> limb_, other_;
};

TEST_F(HeartsTest, ALimbTouchPlaysHeartsUnlessTheDancerIsRedAndOtherLayersDoNothing) {
    Build();
    EXPECT_EQ(hearts_->aliceStriker, striker_);
    MoveTo(other_->transform(), {0, 0, 0});
    EXPECT_FALSE(HeartsPlaying());
    // The layer 0 object leaves before the limb arrives, so hearts seen later can only come from
    // the limb.
    MoveTo(other_->transform(), {0, 0, 5});

    hearts_->isRed = true;
    MoveTo(limb_->transform(), {0, 0, 0});
    EXPECT_FALSE(HeartsPlaying());
    // Clearing isRed is tested with a fresh contact, so the limb leaves first and comes back after
    // the flag has changed.
    MoveTo(limb_->transform(), {0, 0, -5});
    hearts_->isRed = false;
    MoveTo(limb_->transform(), {0, 0, 0});
    EXPECT_TRUE(HeartsPlaying());
    EXPECT_FALSE(BrokenPlaying());
}

TEST_F(HeartsTest, ABadHitSwitchesToBrokenHeartsForGoodAndASecondOneChangesNothing) {
    Build();
    MoveTo(limb_->transform(), {0, 0, 0});
    ASSERT_TRUE(HeartsPlaying());
    // Raise is expected to reach the hearts directly: the states are read on the next lines with
    // no frame in between.
    striker_->OnBadHit.Raise();
    EXPECT_FALSE(HeartsPlaying());
    EXPECT_TRUE(BrokenPlaying());
    striker_->OnBadHit.Raise();
    EXPECT_FALSE(HeartsPlaying());
    EXPECT_TRUE(BrokenPlaying());
    // A dancer gone since no longer listens: the next bad hit reaches nobody.
    engine::DestroyImmediate(*alice_.root);
    striker_->OnBadHit.Raise();
    // The count is read after the raise, so it covers a handler removed with the dancer as well as
    // one dropped during the raise.
    EXPECT_EQ(striker_->OnBadHit.handlerCount(), 0u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(HeartsTest, WithoutTheStrikerObjectHeartsStillPlayAndNothingIsLoggedAsAProblem) {
    Build(false);
    EXPECT_FALSE(hearts_->aliceStriker);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
    MoveTo(limb_->transform(), {0, 0, 0});
    EXPECT_TRUE(HeartsPlaying());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// The crowd shares one search for the striker: each dancer must still get what a search of
// its own would have found when it woke, as the striker is renamed, destroyed or comes back.
TEST_F(HeartsTest, EachDancerWakingFindsTheStrikerThatIsThereThenAsItsOwnSearchWould) {
    Build();
    ASSERT_EQ(hearts_->aliceStriker, striker_);
    // Adds a dancer to the running scene, 3 units to the side and out of the limb's reach. Callers
    // read aliceStriker straight after it returns, so the search has to be finished by the time
    // AddHearts is done.
    const auto wake = [this](const std::string& name) {
        CrowdDancer d = MakeCrowdDancer(name, {3, 0, 0});
        return AddHearts(d);
    };
    EXPECT_EQ(wake("Second")->aliceStriker, striker_);

    auto strikerObject = engine::GameObject::Find("RedCollider (1)");
    ASSERT_TRUE(strikerObject);
    // The striker component is still alive here; only the name differs. A shared result therefore
    // has to be checked again by name before it is handed out.
    strikerObject->name = "Renamed";
    EXPECT_FALSE(wake("AfterRename")->aliceStriker);
    strikerObject->name = "RedCollider (1)";
    // The name is restored first, so inactivity is the only thing hiding the striker.
    strikerObject->SetActive(false);
    EXPECT_FALSE(wake("WhileInactive")->aliceStriker);
    strikerObject->SetActive(true);
    EXPECT_EQ(wake("Reactivated")->aliceStriker, striker_);

    engine::DestroyImmediate(*strikerObject);
    EXPECT_FALSE(wake("AfterDestroy")->aliceStriker);
    // The new striker sits under another root but has the same default collider name, and that is
    // enough for it to be found.
    auto later = MakeStriker("LaterGuy", {0, 0, 50});
    auto lateHearts = wake("Late");
    EXPECT_EQ(lateHearts->aliceStriker, later);
    later->OnBadHit.Raise();
    EXPECT_TRUE(lateHearts->brokenHeartParticleSystem->isPlaying());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// Build appends to bodies_, so a test that builds more than once has to clear the list in between.
class KnockOverTest : public CrowdTest {
protected:
    // A crowd dancer whose hip collider carries the knock-over, with two free bodies (no
    // gravity, apart from everything) that the knock-over flings.
    void Build(const Vector3& at) {
        LoadScene([=, this](engine::Scene&) {
            alice_ = MakeCrowdDancer("Alice", at);
            alice_.animator->motionAmplitude = 0;  // the hips stay where the dancer stands
            enterer_ = alice_.hips->AddComponent<OnContactEnterer>();
            enterer_->alice = alice_.root;
            // The hips sit under the animated body, as in the crowd prefab.
            alice_.hips->transform().SetParent(&alice_.animator->transform(), true);
            // Unequal masses tell an equal impulse from an equal velocity, and the upward speed of
            // 7 shows whether earlier motion is wiped out before the fling.
            for (auto [name, offset, mass] :
                 {std::tuple{"ArmBody", Vector3(0, 5, 0), 2.f}, {"LegBody", Vector3(0, -5, 0), 0.5f}}) {
                auto part = engine::GameObject::Create(name, &alice_.root->transform());
                part->transform().SetPosition(at + offset);
                part->AddComponent<engine::BoxCollider>();
                auto body = part->AddComponent<engine::Rigidbody>();
                body->useGravity = false;
                body->SetMass(mass);
                body->SetVelocity({0, 7, 0});
                bodies_.push_back(body);
            }
            limb_ = MakeLimb("Limb", at + Vector3(0, 0, -5));
        });
        Frames(1, kStep);
    }

    CrowdDancer alice_;
    Ref<OnContactEnterer> enterer_;
    std::vector<Ref<engine::Rigidbody>> bodies_;
    Ref<engine::GameObject> limb_;
};

TEST_F(KnockOverTest,
       EveryBodyGetsThreeTimesTheColliderPositionWhereverTheTouchCameFromAndTheDancerGoesLater) {
    struct Case {
        Vector3 at, from;
    };
    // The last two cases put the same dancer under touches from opposite sides and expect one
    // result. At (2, 0, 1) the momentum is (6, 0, 3): velocity (3, 0, 1.5) for mass 2 and (12, 0,
    // 6) for mass 0.5. At the origin it is zero, so the initial 7 must be gone.
    for (const Case& c :
         {Case{{0, 0, 0}, {0, 0, -0.3f}}, Case{{2, 0, 1}, {0.3f, 0, 0}}, Case{{2, 0, 1}, {-0.3f, 0, 0}}}) {
        bodies_.clear();
        Build(c.at);
        MoveTo(limb_->transform(), c.at + c.from);
        EXPECT_FALSE(alice_.animator->enabled());
        // Applied at once: the step after the contact's reads it back.
        for (const auto& body : bodies_)
            testing_support::ExpectNear(body->velocity() * body->mass(), 3.f * c.at, 1e-3f);
        // Two waits bracket the removal: the dancer has to exist 0.5 s after the touch step and be
        // gone 0.1 s later.
        Seconds(0.5, kStep);
        EXPECT_TRUE(alice_.root) << "still there before 0.6 s";
        Seconds(0.1, kStep);
        EXPECT_FALSE(alice_.root);
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(KnockOverTest, OtherLayersDoNothingAndBodiesDestroyedSinceCreationAreSkipped) {
    Build({1, 0, 0});
    limb_->SetLayer(0);
    MoveTo(limb_->transform(), {1, 0, -0.3f});
    EXPECT_TRUE(alice_.animator->enabled());
    // One second exceeds the 0.6 s removal delay, so a knock-over started by mistake would show up
    // here as a missing dancer.
    Seconds(1, kStep);
    EXPECT_TRUE(alice_.root);

    // The limb backs off before its layer changes, so the next move is a new contact made on layer
    // 4.
    MoveTo(limb_->transform(), {1, 0, -5});
    engine::DestroyImmediate(bodies_[0]->gameObject());
    limb_->SetLayer(kLimbLayer);
    MoveTo(limb_->transform(), {1, 0, -0.3f});
    Frames(1, kStep);
    // Three times the x of 1 is a momentum of 3, which at mass 0.5 is a velocity of 6.
    testing_support::ExpectNear(bodies_[1]->velocity() * bodies_[1]->mass(), {3, 0, 0}, 1e-3f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// Crowd dancers stand under one grouping object ("Crowd"): a knock-over flings the dancer it
// belongs to, not its neighbours under the same group.
TEST_F(KnockOverTest, ADancerUnderAGroupFlingsOnlyItsOwnBodies) {
    Ref<engine::Rigidbody> neighbour;
    LoadScene([&](engine::Scene&) {
        auto group = engine::GameObject::Create("Crowd");
        alice_ = MakeCrowdDancer("Alice", {2, 0, 1});
        alice_.animator->motionAmplitude = 0;
        alice_.root->transform().SetParent(&group->transform(), true);
        enterer_ = alice_.hips->AddComponent<OnContactEnterer>();
        enterer_->alice = alice_.root;
        alice_.hips->transform().SetParent(&alice_.animator->transform(), true);
        auto other = engine::GameObject::Create("Neighbour", &group->transform());
        // 18 units from the dancer and without gravity, the neighbour can gain speed only from the
        // fling itself.
        other->transform().SetPosition({20, 0, 1});
        other->AddComponent<engine::BoxCollider>();
        neighbour = other->AddComponent<engine::Rigidbody>();
        neighbour->useGravity = false;
        limb_ = MakeLimb("Limb", {2, 0, -4});
    });
    Frames(1, kStep);
    MoveTo(limb_->transform(), {2, 0, 0.7f});
    // Without a knock-over the neighbour would stay still anyway, so this has to hold before the
    // next check means anything.
    ASSERT_FALSE(alice_.animator->enabled());
    testing_support::ExpectNear(neighbour->velocity(), {0, 0, 0}, 1e-5f);
}

class BodyContactsTest : public CrowdTest {};

TEST_F(BodyContactsTest, AnImpulserBodyIsKickedByTheFirstContactPointOfALimbTouchOnly) {
    Ref<engine::Rigidbody> body;
    Ref<engine::GameObject> limb;
    std::vector<engine::Collision> contacts;
    LoadScene([&](engine::Scene&) {
        auto ball = engine::GameObject::Create("Ball");
        // No coordinate is zero, so a kick equal to the contact point shows on all three axes.
        ball->transform().SetPosition({1.5f, 0.5f, -2});
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        body = ball->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        ball->AddComponent<OnContactImpulser>();
        engine::OnCollisionEnterAsObservable(*ball)
            .Subscribe([&](const engine::Collision& c) { contacts.push_back(c); })
            .AddTo(*ball);
        limb = MakeLimb("Limb", {-5, 0.5f, -2}, 0);
        limb->GetComponent<engine::SphereCollider>()->SetRadius(0.5f);
    });
    Frames(1, kStep);
    // The centres end 0.98 apart with radii of 0.5 each, a 0.02 overlap around x = 1.
    MoveTo(limb->transform(), {0.52f, 0.5f, -2});
    // The check that follows compares velocity with impulse directly, which holds only for a body
    // of mass 1; giving the ball another mass means dividing by it.
    ASSERT_EQ(contacts.size(), 1u);
    // Not layer 4: only the push of the contact itself moves the ball.
    testing_support::ExpectNear(body->velocity(), contacts[0].impulse);

    // The first push moved the ball, so speed and place are reset before the second touch to
    // repeat the same geometry.
    body->SetVelocity({0, 0, 0});
    body->transform().SetPosition({1.5f, 0.5f, -2});
    MoveTo(limb->transform(), {-5, 0.5f, -2});
    limb->SetLayer(kLimbLayer);
    MoveTo(limb->transform(), {0.52f, 0.5f, -2});
    ASSERT_EQ(contacts.size(), 2u);
    const Vector3 point = contacts[1].GetContact(0).point;
    testing_support::ExpectNear(point, {1, 0.5f, -2}, 0.02f);
    // The contact point, taken as a world position, is added as a velocity on top of the contact's
    // own push.
    testing_support::ExpectNear(body->velocity(), contacts[1].impulse + point, 1e-3f);
}

TEST_F(BodyContactsTest, TheHipColliderCentreFollowsThePelvisEveryFrame) {
    Ref<engine::GameObject> pelvis;
    Ref<engine::SphereCollider> hip;
    LoadScene([&](engine::Scene&) {
        auto dancer = engine::GameObject::Create("Dancer");
        dancer->transform().SetPosition({3, 0, 0});
        pelvis = engine::GameObject::Create("Pelvis", &dancer->transform());
        pelvis->transform().SetLocalPosition({0, 1, 0});
        auto hipObject = engine::GameObject::Create("HipCollider", &dancer->transform());
        hip = hipObject->AddComponent<engine::SphereCollider>();
        hipObject->AddComponent<AssShaker>()->pelvis = pelvis->transform();
    });
    Frames(1);
    testing_support::ExpectNear(hip->center(), {0, 1, 0});
    // The centre is relative to the hip object, which stands at the dancer's (3, 0, 0): 3.5 - 3
    // gives 0.5, while y and z carry over unchanged.
    pelvis->transform().SetPosition({3.5f, 0.8f, -0.2f});
    Frames(1);
    testing_support::ExpectNear(hip->center(), {0.5f, 0.8f, -0.2f});
}

}  // namespace
}  // namespace crowd_test
