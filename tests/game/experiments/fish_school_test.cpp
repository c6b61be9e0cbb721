/*
 * Checks the fish school: how FlockManager spawns fish and how Flock steers and moves them.
 * Spawning is tested through the manager's own start with a template. The steering tests instead
 * place fish by hand in the manager's allFish list and call ApplyRules once, which reads the
 * neighbours from that list and the settings from the manager. Frame time matters throughout,
 * since both turning and swimming scale with it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/experiments/flock.h"
#include "game/experiments/flock_manager.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace engine;

namespace {

class FishSchoolTest : public testing_support::EngineTest {
protected:
    FishSchoolTest() { RegisterGameContentTypes(); }  // fish are copies of a template

    // A manager that spawns nothing, and hand-placed fish whose Flock is disabled, so no
    // frame steers them and each test calls ApplyRules itself.
    void BuildSchool(const std::vector<std::pair<Vector3, float>>& fish, float neighbourDistance,
                     float rotationSpeed) {
        LoadScene([&](Scene&) {
            manager_ = GameObject::Create("School")->AddComponent<FlockManager>();
            manager_->numFish = 0;
            manager_->neighbourDistance = neighbourDistance;
            manager_->rotationSpeed = rotationSpeed;
        });
        Frames(1, 0.1);  // the manager has started; deltaTime is now 0.1
        for (std::size_t i = 0; i < fish.size(); ++i) {
            auto object = GameObject::Create("Fish " + std::to_string(i));
            object->transform().SetPosition(fish[i].first);
            object->transform().SetRotation(LookRotation({1, 0, 0}));
            auto flock = object->AddComponent<Flock>();
            // Disabled before any frame runs, so the fish's own start cannot replace the speed set
            // below with one from the manager's range.
            flock->SetEnabled(false);
            flock->myManager = manager_;
            flock->speed = fish[i].second;
            manager_->allFish.push_back(object);
        }
    }
    Ref<Flock> FishAt(std::size_t i) { return manager_->allFish[i]->GetComponent<Flock>(); }
    Vector3 ForwardOf(std::size_t i) { return manager_->allFish[i]->transform().forward(); }

    Ref<FlockManager> manager_;
};

TEST_F(FishSchoolTest, TheDefaultManagerSpawnsTwentyFishInItsBoxEachKnowingItsManager) {
    LoadScene([&](Scene&) {
        auto holder = GameObject::Create("Templates");
        // The inactive holder keeps the template from swimming in the scene as a fish of its own.
        holder->SetActive(false);
        auto fish = GameObject::Create("Fish", &holder->transform());
        fish->transform().SetRotation(LookRotation({1, 0, 0}));
        fish->AddComponent<Flock>();
        auto school = GameObject::Create("School");
        school->transform().SetPosition({10, -4, 3});
        manager_ = school->AddComponent<FlockManager>();
        manager_->fishTemplate = fish;
        // Equal limits leave a single possible speed, which takes one source of chance out of the
        // spawn.
        manager_->minSpeed = manager_->maxSpeed = 1.5f;
    });
    Frames(1);
    ASSERT_EQ(manager_->allFish.size(), 20u);
    for (const auto& fish : manager_->allFish) {
        ASSERT_TRUE(fish);
        const Vector3 offset = fish->transform().position() - Vector3{10, -4, 3};
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), 5.f);
        // The template faces +X, yet the copies face +Z: the spawn gives them its own rotation.
        testing_support::ExpectNear(fish->transform().forward(), {0, 0, 1});
        EXPECT_EQ(fish->GetComponent<Flock>()->myManager.get(), manager_.get());
    }
    // The box check alone would also pass if the fish were all put on one spot.
    EXPECT_NE(manager_->allFish[0]->transform().position(), manager_->allFish[1]->transform().position());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// The count is still one after three frames, so the failed start is neither tried again nor
// followed by an error per frame.
TEST_F(FishSchoolTest, WithoutATemplateTheStartFailsAloneAndTheSceneRunsOn) {
    LoadScene([&](Scene&) { manager_ = GameObject::Create("School")->AddComponent<FlockManager>(); });
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "School"), 1);
}

// Fish 0 at the origin facing +X; the others are its would-be neighbours.
TEST_F(FishSchoolTest, NeighboursWithinTheDistanceSetTheSpeedAndTheHeading) {
    struct Case {
        const char* name;
        std::vector<std::pair<Vector3, float>> others;
        float expectedSpeed;
        Vector3 expectedForward;
    };
    const std::vector<Case> cases = {
        // The one at exactly 3 counts, the one at 3.5 does not; speed (0.01 + 2 + 4) / 2.
        {"distance", {{{0, 0, 2}, 2}, {{0, 0, 3}, 4}, {{0, 0, 3.5f}, 100}}, 3.005f, {0, 0, 1}},
        // Closer than 1 pushes off: centre (1, 0, 0.25) + (0, 0, -0.5).
        {"too close", {{{0, 0, 0.5f}, 1}, {{2, 0, 0}, 3}}, 2.005f, glm::normalize(Vector3{1, 0, -0.25f})},
        // The push cancels the pull: no direction, so the heading stays.
        {"cancelled", {{{0.5f, 0, 0}, 1}}, 1.01f, {1, 0, 0}},
        {"lone", {{{0, 0, 10}, 9}}, 7.f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<Vector3, float>> fish = {{{0, 0, 0}, 7.f}};
        fish.insert(fish.end(), c.others.begin(), c.others.end());
        // The product of 100 is far above a full turn and must stop at the target heading instead
        // of overshooting.
        BuildSchool(fish, 3, 1000);  // 1000 x 0.1 s: the whole turn at once
        FishAt(0)->ApplyRules();
        EXPECT_FLOAT_EQ(FishAt(0)->speed, c.expectedSpeed);
        testing_support::ExpectNear(ForwardOf(0), c.expectedForward);
    }
}

TEST_F(FishSchoolTest, TheTurnTakesRotationSpeedTimesFrameTimeOfTheWay) {
    BuildSchool({{{0, 0, 0}, 1}, {{0, 0, 2}, 1}}, 3, 5);  // 5 x 0.1 s: half of the 90 degrees
    FishAt(0)->ApplyRules();
    // The target is +Z, 90 degrees from +X, and half of the way is the diagonal between them.
    testing_support::ExpectNear(ForwardOf(0), glm::normalize(Vector3{1, 0, 1}));
}

TEST_F(FishSchoolTest, AFishSwimsAlongItsForwardAxisBySpeedTimesScaledFrameTime) {
    BuildSchool({{{0, 0, 0}, 4}}, 3, 1);
    // Once enabled, the fish takes its speed from this range at its start, so both limits are set
    // to 4.
    FishAt(0)->myManager->minSpeed = FishAt(0)->myManager->maxSpeed = 4;
    FishAt(0)->SetEnabled(true);
    // Doubles the frame time the fish sees: 4 * 0.1 * 2 = 0.8, where unscaled time would give 0.4.
    Time::SetTimeScale(2);
    Frames(1, 0.1);  // start: speed 4; the first update moves it 4 x 0.2 along +X
    testing_support::ExpectNear(manager_->allFish[0]->transform().position(), {0.8f, 0, 0});
    testing_support::ExpectNear(ForwardOf(0), {1, 0, 0});
}

}  // namespace
