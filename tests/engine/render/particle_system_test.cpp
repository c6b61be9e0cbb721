/*
 * Drives particle systems through play, pause, stop and clear while stepping engine frames, and
 * checks their state, clock and particle count. Most tests build a quiet system with Make, change
 * a few settings through its setup callback, and then call Play or Emit. The counts are worked out
 * from frames at 60 per second, a one-second cycle and a ten-second lifetime unless a test sets
 * others. Lifetimes longer than the run matter, because then the count equals the number emitted
 * so far.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using Stop = ParticleSystemStopBehavior;

class ParticleTest : public testing_support::EngineTest {
protected:
    // A system that does nothing until played: no rate, straight +Z at speed 1, long lives.
    // Configured while its object is inactive, so playOnAwake cannot fire first.
    Ref<ParticleSystem> Make(const std::string& name, Transform* parent = nullptr,
                             const std::function<void(ParticleSystem&)>& setup = {}) {
        auto object = GameObject::Create(name, parent);
        object->SetActive(false);
        auto ps = object->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.duration = 1;
        ps->main.startLifetime = 10;
        ps->main.startSpeed = 1;
        ps->emission.rateOverTime = 0;
        ps->shape.enabled = false;
        // Runs after the defaults and before activation, so a test can override any of them,
        // playOnAwake included.
        if (setup) setup(*ps);
        object->SetActive(true);
        return ps;
    }
    static std::function<void(ParticleSystem&)> Burst(int count, float lifetime = 10) {
        // Captures by value because the returned function is called after Burst has returned and
        // its parameters are gone.
        return [=](ParticleSystem& ps) {
            ps.emission.bursts = {{0, count}};
            ps.main.startLifetime = lifetime;
        };
    }
};

TEST_F(ParticleTest, PlayPauseStopAndClearFollowCommonEngineStates) {
    auto ps = Make("Fx", nullptr, Burst(4, 0.5f));
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isAlive());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    Frames(1);
    ASSERT_EQ(ps->particleCount(), 4);

    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    const float pausedAt = ps->time();
    const Vector3 where = ps->particles()[0].position;
    // 40 frames are about 0.67 s, longer than the 0.5 s lifetime, so the particles would be gone
    // if pausing did not stop their ageing.
    Frames(40);
    EXPECT_EQ(ps->time(), pausedAt);
    EXPECT_EQ(ps->particleCount(), 4) << "paused particles do not age out";
    EXPECT_EQ(ps->particles()[0].position, where);

    ps->Play();  // resumes, does not restart
    Frames(1);
    EXPECT_GT(ps->time(), pausedAt);

    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive()) << "alive particles finish their lives";
    EXPECT_EQ(ps->particleCount(), 4);
    Seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    // Runs past the end of the one-second cycle, where a looping system that was still emitting
    // would fire its burst again.
    Seconds(1.2);
    EXPECT_EQ(ps->particleCount(), 0) << "a stopped system emits nothing in later cycles";

    ps->Play();  // from stopped: a new cycle from the start
    EXPECT_EQ(ps->time(), 0);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "clearing does not stop";

    // 71 frames after Play are about 1.18 s. The second burst fired near 1 s, and its particles
    // are roughly 0.18 s old, so they are still alive. The first burst was cleared, which leaves
    // just these 4.
    Frames(70);  // next cycle's burst
    ASSERT_EQ(ps->particleCount(), 4);
    ps->Stop(true, Stop::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, NonLoopingSystemPlaysUntilItsLastParticleDies) {
    auto ps = Make("Boom", nullptr, [](ParticleSystem& p) {
        p.main.loop = false;
        p.emission.bursts = {{0, 3}};
        p.main.startLifetime = 1.5f;
    });
    ps->Play();
    // Emission ends at 1 s, but the particles live 1.5 s. At 1.2 s the system is still playing
    // without emitting; at 1.6 s the last particle is dead and it has stopped by itself.
    Seconds(1.2);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 3);
    Seconds(0.4);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isAlive());
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndRepeatByTheirCycles) {
    auto ps = Make("Confetti", nullptr, [](ParticleSystem& p) {
        // The fields are time, count, cycles and repeat interval. The third burst gives 2
        // particles at 0.2, 0.3 and 0.4 s, so one full cycle emits 5 + 3 + 6 = 14.
        p.emission.bursts = {{0, 5}, {0.5f, 3}, {0.2f, 2, 3, 0.1f}};
    });
    ps->Play();
    // The frames lie between firing times, so rounding of the clock cannot change the result.
    // Frame 15 is 0.25 s: 5 + 2 = 7. Frame 27 is 0.45 s: 5 + 6 = 11. Frame 33 is past 0.5 s and
    // adds 3. Frame 63 is in the second cycle with 14 + 5 = 19, and frame 93 has two full cycles,
    // 28.
    const std::vector<std::pair<int, int>> checkpoints{{1, 5},   {15, 7},  {27, 11},
                                                       {33, 14}, {63, 19}, {93, 28}};
    int frame = 0;
    for (auto [at, expected] : checkpoints) {
        Frames(at - frame);
        frame = at;
        EXPECT_EQ(ps->particleCount(), expected) << "after frame " << at;
    }
}

TEST_F(ParticleTest, WithChildrenReachesTheWholeSubtree) {
    auto root = Make("Root", nullptr, Burst(2));
    auto child = Make("Child", &root->transform(), Burst(2));
    auto grandchild = Make("Grandchild", &child->transform(), Burst(2));
    // Inactive before Play, so the test can tell taking the play state apart from actually
    // simulating.
    grandchild->gameObject().SetActive(false);

    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(child->isStopped());

    root->Play(true);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying()) << "inactive children take the state too";
    Frames(1);
    EXPECT_EQ(child->particleCount(), 2);
    EXPECT_EQ(grandchild->particleCount(), 0) << "but only simulate when active";

    root->Pause(true);
    EXPECT_TRUE(root->isPaused());
    EXPECT_TRUE(child->isPaused());
    root->Stop(true);
    EXPECT_TRUE(child->isStopped());
    EXPECT_TRUE(grandchild->isStopped());

    // Stop left the particles alive, so clearing just the root separates the two answers of
    // isAlive: false for the root alone, true with its children.
    root->Clear(false);
    EXPECT_FALSE(root->isAlive(false));
    EXPECT_TRUE(root->isAlive(true)) << "the child still has particles";
    root->Clear(true);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(root->isAlive(true));
}

TEST_F(ParticleTest, SimulatesInScaledTimeUnlessAskedForUnscaled) {
    auto ps = Make("Rain", nullptr, [](ParticleSystem& p) {
        p.emission.rateOverTime = 20;
        p.main.duration = 5;
    });
    auto hud = Make("HudSparkles", nullptr, [](ParticleSystem& p) {
        p.emission.rateOverTime = 20;
        p.main.useUnscaledTime = true;
    });
    ps->Play();
    hud->Play();
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(ps->time(), 0);
    EXPECT_EQ(ps->particleCount(), 0);
    // 20 per second for one second. The tolerance of 1 allows for a particle due right at the end
    // of the interval.
    EXPECT_NEAR(hud->particleCount(), 20, 1);

    Time::SetTimeScale(1);
    Seconds(0.5);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    Time::SetTimeScale(0);
    const float age = ps->particles()[0].age;
    // A time scale of 0 has to hold the age of existing particles, not just hold back new ones.
    Frames(30);
    EXPECT_EQ(ps->particles()[0].age, age) << "frozen, not only idle";

    Time::SetTimeScale(0.5f);
    // Seconds counts unscaled time, so this adds 0.5 s of game time to the 0.5 s already run. The
    // clock reads 1 and 20 particles are out.
    Seconds(1);
    EXPECT_NEAR(ps->time(), 1, 1e-3f);
    EXPECT_NEAR(ps->particleCount(), 20, 1) << "half a second of game time at 20 per second";
}

TEST_F(ParticleTest, ParticlesMoveInTheirSimulationSpace) {
    auto setup = [](ParticleSimulationSpace space) {
        return [=](ParticleSystem& p) {
            p.main.startSpeed = 2;
            p.main.simulationSpace = space;
            p.main.maxParticles = 3;
        };
    };
    auto local = Make("Local", nullptr, setup(ParticleSimulationSpace::Local));
    auto world = Make("World", nullptr, setup(ParticleSimulationSpace::World));
    for (auto& ps : {local, world}) {
        ps->transform().SetEulerAngles({0, 90, 0});
        // Emit is used without Play, and the particles still have to move in the frames that
        // follow. The turn comes first because the emitter's rotation sets the direction of
        // world-space particles at birth.
        ps->Emit(5);
        EXPECT_EQ(ps->particleCount(), 3) << "capped by maxParticles";
    }
    Seconds(0.5);
    auto worldPosition = [](const Ref<ParticleSystem>& ps) {
        return Vector3(ps->simulationToWorld() * Vector4(ps->particles()[0].position, 1));
    };
    // Speed 2 for 0.5 s is 1 unit. A local particle keeps it on its own z axis; the 90 degree turn
    // about y shows up only after conversion to world space.
    EXPECT_NEAR(local->particles()[0].position.z, 1, 1e-4f);
    EXPECT_NEAR(worldPosition(local).x, 1, 1e-4f) << "local +Z is world +X for the turned emitter";
    EXPECT_NEAR(worldPosition(world).x, 1, 1e-4f);

    // No frame runs between the move and the checks, so the difference in y comes from the
    // conversion matrix and not from particle motion.
    local->transform().SetPosition({0, 5, 0});
    world->transform().SetPosition({0, 5, 0});
    EXPECT_NEAR(worldPosition(local).y, 5, 1e-4f) << "local particles ride along";
    EXPECT_NEAR(worldPosition(world).y, 0, 1e-4f) << "world particles stay behind";

    auto falling = Make("Falling", nullptr, [](ParticleSystem& p) {
        p.main.startSpeed = 0;
        p.main.gravityModifier = 1;
    });
    falling->Emit(1);
    Seconds(1);
    EXPECT_NEAR(falling->particles()[0].velocity.y, -9.81f, 1e-3f);
    // The exact fall is 9.81 / 2, about 4.905. Stepping at 60 frames per second shifts it by about
    // 9.81 / 120 = 0.08 either way, depending on whether velocity or position is updated first,
    // hence the wide tolerance.
    EXPECT_NEAR(falling->particles()[0].position.y, -4.9f, 0.15f);
}

TEST_F(ParticleTest, RunsRepeatFromTheSeedWithoutDrawingFromTheGamesGenerator) {
    auto run = [](bool withParticles) {
        // Each run has its own engine and the same game seed, so nothing carries over between
        // runs.
        Engine context;
        Random::InitState(42);
        std::vector<Vector3> positions;
        if (withParticles) {
            auto object = GameObject::Create("Fx");
            object->SetActive(false);
            auto ps = object->AddComponent<ParticleSystem>();
            ps->shape.shapeType = ParticleShapeType::Sphere;
            ps->main.startSpeed = {1, 3};
            ps->emission.rateOverTime = 50;
            // playOnAwake keeps its default here, so activating the object starts the system
            // without a Play call.
            object->SetActive(true);
            context.StepFrames(30);
            for (auto& p : ps->particles()) positions.push_back(p.position);
        }
        positions.push_back({Random::value(), 0, 0});  // the game's next draw
        return positions;
    };
    const auto first = run(true);
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(run(true), first);
    // The last element is the game's next random number. It must match the run without particles,
    // which shows that emitting took no draws from Random.
    EXPECT_EQ(run(false).back(), first.back());
}

TEST_F(ParticleTest, BadSettingsAreRefusedByPlay) {
    // Each entry breaks one setting and names a word the error message must contain. Make disables
    // the shape, so the angle case also shows that its settings are checked while it is off.
    const std::vector<std::pair<std::function<void(ParticleSystem&)>, std::string>> cases{
        {[](ParticleSystem& p) { p.main.duration = 0; }, "duration"},
        {[](ParticleSystem& p) { p.emission.rateOverTime = -1; }, "emission rate"},
        {[](ParticleSystem& p) {
             p.main.startLifetime = {-1, 2};
         },
         "start lifetime"},
        {[](ParticleSystem& p) {
             p.emission.bursts = {{0, 3, 0}};
         },
         "cycles"},
        {[](ParticleSystem& p) { p.shape.angle = 120; }, "angle"},
    };
    for (auto& [breakIt, field] : cases) {
        // Make must succeed with the bad value: playOnAwake is off, so the settings are first
        // checked in Play.
        auto ps = Make("Bad", nullptr, breakIt);
        try {
            ps->Play();
            ADD_FAILURE() << "accepted a bad " << field;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("'Bad'"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(ps->isStopped());
    }
    EXPECT_THROW(Make("Emitter")->Emit(-1), std::invalid_argument);
}

TEST_F(ParticleTest, PlayOnAwakeStartsOnActivationAndDeactivationClears) {
    auto ps = Make("Hearts", nullptr, [](ParticleSystem& p) {
        p.main.playOnAwake = true;
        p.emission.bursts = {{0, 6}};
    });
    EXPECT_TRUE(ps->isPlaying());
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 6);
    // Deactivation drops the particles as well as the play state, unlike a plain Stop. Activating
    // again then starts a new cycle at time 0.
    ps->gameObject().SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->time(), 0);
}

}  // namespace
