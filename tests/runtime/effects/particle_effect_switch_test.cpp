/*
 * Plays, pauses, restarts and stops particle effects by name and checks which switches respond.
 * Callers hold no reference to a switch: the GlobalEffect value given to EffectExtension is
 * matched with the one stored in each ParticleEffectSwitch, so several switches can share a name.
 * MakeEffect builds a particle system and its switch on one object, and Particles reads the
 * resulting state back. The system does not start by itself, so a playing one proves that a
 * command arrived.
 */
#include "runtime/effects/particle_effect_switch.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/particle_system.h"
#include "runtime/effects/effect_extension.h"
#include "support/engine_fixture.h"

using namespace Vantrel::Runtime::Effects;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;

namespace {

class ParticleEffectSwitchTest : public testing_support::EngineTest {
protected:
    // The active state is applied last, after the name is set. Passing false leaves an object that
    // is already inactive when the scene starts.
    Ref<ParticleEffectSwitch> MakeEffect(const std::string& name, GlobalEffect effect, bool active = true) {
        auto object = GameObject::Create(name);
        auto particles = object->AddComponent<ParticleSystem>();
        particles->main.playOnAwake = false;
        // Longer than the second and a half the longest test runs, so no effect ends on its own in
        // the middle of a check.
        particles->main.duration = 10;
        auto effectSwitch = object->AddComponent<ParticleEffectSwitch>();
        effectSwitch->globalEffectName = effect;
        object->SetActive(active);
        return effectSwitch;
    }
    static ParticleSystem& Particles(const Ref<ParticleEffectSwitch>& s) {
        return *s->GetComponent<ParticleSystem>();
    }

    // Each test fills just the members it needs, and the rest stay empty.
    Ref<ParticleEffectSwitch> confettiA_, confettiB_, lanes_, silent_;
};

TEST_F(ParticleEffectSwitchTest, EachNameDrivesOnlyItsOwnSwitchesAndASilentOneIgnoresEveryName) {
    LoadScene([&](engine::Scene&) {
        confettiA_ = MakeEffect("ConfettiA", GlobalEffect::Confetti);
        confettiB_ = MakeEffect("ConfettiB", GlobalEffect::Confetti);
        lanes_ = MakeEffect("Lanes", GlobalEffect::SpeedLanes);
        silent_ = MakeEffect("Silent", GlobalEffect::NotReceivingEffectMessages);
    });
    EffectExtension::Play(GlobalEffect::Confetti);
    EXPECT_TRUE(Particles(confettiA_).isPlaying());
    EXPECT_TRUE(Particles(confettiB_).isPlaying());
    EXPECT_TRUE(Particles(lanes_).isStopped());
    EXPECT_TRUE(Particles(silent_).isStopped());

    // Plays the silent switch's own name first: that value marks a switch as deaf to messages, so
    // even an exact match must not start it.
    for (GlobalEffect name : {GlobalEffect::NotReceivingEffectMessages, GlobalEffect::SpeedLanes,
                              GlobalEffect::Confetti, GlobalEffect::Test})
        EffectExtension::Play(name);
    EXPECT_TRUE(Particles(lanes_).isPlaying());
    EXPECT_TRUE(Particles(silent_).isStopped());
    // A silent switch can still be driven directly.
    silent_->Play();
    EXPECT_TRUE(Particles(silent_).isPlaying());

    // The other name keeps playing, which shows that pausing is as selective as playing.
    EffectExtension::Pause(GlobalEffect::Confetti);
    EXPECT_TRUE(Particles(confettiA_).isPaused());
    EXPECT_TRUE(Particles(lanes_).isPlaying());
    EffectExtension::Play(GlobalEffect::Confetti);  // a paused effect resumes
    EXPECT_TRUE(Particles(confettiB_).isPlaying());
}

TEST_F(ParticleEffectSwitchTest, PlayLeavesARunningEffectAloneRestartStartsItOverStopLetsParticlesLive) {
    LoadScene([&](engine::Scene&) { confettiA_ = MakeEffect("Confetti", GlobalEffect::Confetti); });
    EffectExtension::Play(GlobalEffect::Confetti);
    Seconds(1);
    const float running = Particles(confettiA_).time();
    ASSERT_GT(running, 0.9f);
    EffectExtension::Play(GlobalEffect::Confetti);
    // No frame has passed between the two readings, so the times must be equal: a second Play
    // neither rewinds nor advances the effect.
    EXPECT_FLOAT_EQ(Particles(confettiA_).time(), running);
    EffectExtension::Restart(GlobalEffect::Confetti);
    EXPECT_TRUE(Particles(confettiA_).isPlaying());
    // Restart differs from Play here by taking the clock from about one second back to zero.
    EXPECT_LT(Particles(confettiA_).time(), 0.001f);

    Seconds(0.5);
    // Without living particles at this point the checks after Stop would prove nothing.
    ASSERT_GT(Particles(confettiA_).particleCount(), 0);
    EffectExtension::Stop(GlobalEffect::Confetti);
    EXPECT_TRUE(Particles(confettiA_).isStopped());
    EXPECT_GT(Particles(confettiA_).particleCount(), 0);
    // Stopping ends the emission but lets existing particles finish, so an effect can be stopped
    // and alive at once.
    EXPECT_TRUE(Particles(confettiA_).isAlive());
}

TEST_F(ParticleEffectSwitchTest, ListensWhileInactiveButNotBeforeItsObjectWasEverActive) {
    LoadScene([&](engine::Scene&) {
        confettiA_ = MakeEffect("Confetti", GlobalEffect::Confetti);
        confettiB_ = MakeEffect("NeverActive", GlobalEffect::Confetti, false);
    });
    // This object was active when the scene loaded and so had begun listening; switching it off
    // does not end that. The other one never had the chance to begin.
    confettiA_->gameObject().SetActive(false);
    EffectExtension::Play(GlobalEffect::Confetti);
    EXPECT_TRUE(Particles(confettiA_).isPlaying());
    EXPECT_TRUE(Particles(confettiB_).isStopped());
}

TEST_F(ParticleEffectSwitchTest, ANameWithoutSwitchesDoesNothingAndReportsNothing) {
    LoadScene([&](engine::Scene&) { confettiA_ = MakeEffect("Confetti", GlobalEffect::Confetti); });
    // Messages from loading the scene are dropped, so the count covers the two calls below.
    log_.Clear();
    EffectExtension::Play(GlobalEffect::Test);
    EffectExtension::Restart(GlobalEffect::SpeedLanes);
    EXPECT_TRUE(Particles(confettiA_).isStopped());
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) + log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(ParticleEffectSwitchTest, DetachFromParentKeepsTheWorldPlacementAndChains) {
    LoadScene([&](engine::Scene&) {
        auto parent = GameObject::Create("Parent");
        parent->transform().SetPosition({3, 4, 5});
        confettiA_ = MakeEffect("Confetti", GlobalEffect::Confetti);
        // False keeps the local values instead of the world placement. The local position set next
        // then gives (3, 4, 5) + (1, 0, 0) = (4, 4, 5) in the world.
        confettiA_->transform().SetParent(&parent->transform(), false);
        confettiA_->transform().SetLocalPosition({1, 0, 0});
    });
    ParticleEffectSwitch& same = confettiA_->DetachFromParent();
    // The same switch is returned, so further calls can be chained on it.
    EXPECT_EQ(&same, confettiA_.get());
    EXPECT_EQ(confettiA_->transform().parent(), nullptr);
    // Exact comparison works because small whole numbers have exact float values.
    EXPECT_EQ(confettiA_->transform().position(), engine::Vector3(4, 4, 5));
}

}  // namespace
