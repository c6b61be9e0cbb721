/*
 * Checks a component that builds a tween from its public fields once its scene starts. Make sets
 * those fields inside LoadScene, so they are in place before the first frame. Tests then step 0.25
 * s frames and read the animated transform or colour. The first step goes to starting the
 * component, so the tween's own time counts from the second.
 */
#include "engine/tween/tween_animation.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_color_targets.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

// Starts opaque red, so a fade to alpha 0 has to leave the other channels at (1, 0, 0).
struct Tint : Component {
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    Color color_{1, 0, 0, 1};
};

class TweenAnimationTest : public tween_testing::TweenTest {
protected:
    // Fields are set before the scene starts, as a content loader does.
    Ref<TweenAnimation> Make(std::function<void(TweenAnimation&)> configure) {
        LoadScene([&](Scene&) {
            auto go = GameObject::Create("Animated");
            anim = go->AddComponent<TweenAnimation>();
            configure(*anim);
        });
        return anim;
    }
    Vector3 position() const { return anim->transform().localPosition(); }
    Ref<TweenAnimation> anim;
};

TEST_F(TweenAnimationTest, PlaysItsConfiguredTweenFromStart) {
    Make([](TweenAnimation& a) {
        a.animationType = TweenAnimationType::LocalMove;
        a.endValueV3 = {4, 0, 0};
        a.duration = 1.f;
        a.ease = Ease::Linear;
        a.loops = 2;
        a.loopType = LoopType::Yoyo;
        a.delay = 0.25f;
    });
    Steps(1);  // start: the tween is made
    Steps(3);  // 0.25 s delay, then 0.5 s
    EXPECT_EQ(position(), Vector3(2, 0, 0));
    // The tween is now 1.5 s in: 0.5 s into the second, backward loop.
    Steps(4);
    EXPECT_EQ(position(), Vector3(2, 0, 0));  // half way back
    // This runs to 2.5 s, past the 2 s that two loops last, so the tween ends where the yoyo
    // returns, at 0.
    Steps(4);
    EXPECT_EQ(position(), Vector3(0, 0, 0));
    EXPECT_TRUE(anim->tween().isComplete());
}

TEST_F(TweenAnimationTest, RewindAndPlayStartOverEvenAfterCompletion) {
    // What a component does that restarts the animation whenever its object is enabled.
    Make([](TweenAnimation& a) {
        // animationType keeps its default, which the position checks below rely on being a move.
        a.endValueV3 = {4, 0, 0};
        a.duration = 0.5f;
        a.ease = Ease::Linear;
    });
    Steps(4);
    EXPECT_EQ(position(), Vector3(4, 0, 0));
    anim->Play();  // completed: nothing
    EXPECT_FALSE(anim->tween().isPlaying());
    anim->Rewind();
    EXPECT_EQ(position(), Vector3(0, 0, 0));
    // The value holding still through a whole frame shows that Rewind also leaves the tween
    // paused.
    Steps(1);
    EXPECT_EQ(position(), Vector3(0, 0, 0));
    anim->Play();
    Steps(1);
    EXPECT_EQ(position(), Vector3(2, 0, 0));
    // Rewinding half way drops the 0.25 s already played. Without that, the next step would reach
    // 4 instead of 2.
    anim->Rewind();
    anim->Play();
    Steps(1);
    EXPECT_EQ(position(), Vector3(2, 0, 0));
}

TEST_F(TweenAnimationTest, WithoutAutoPlayItWaitsForPlay) {
    Make([](TweenAnimation& a) {
        a.animationType = TweenAnimationType::Scale;
        a.endValueV3 = {2, 2, 2};
        a.duration = 0.25f;
        a.autoPlay = false;
    });
    // Long enough for the 0.25 s tween to have finished had it started by itself.
    Steps(3);
    EXPECT_EQ(anim->transform().localScale(), Vector3(1, 1, 1));
    anim->Play();
    Steps(1);
    EXPECT_EQ(anim->transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenAnimationTest, ColourKindsUseARegisteredColouredComponent) {
    TweenColorTargets::Register<Tint>();
    Ref<Tint> tint;
    LoadScene([&](Scene&) {
        auto go = GameObject::Create("Label");
        tint = go->AddComponent<Tint>();
        anim = go->AddComponent<TweenAnimation>();
        anim->animationType = TweenAnimationType::Fade;
        anim->endValueFloat = 0.f;
        anim->duration = 0.25f;
        auto bare = GameObject::Create("Bare")->AddComponent<TweenAnimation>();
        bare->animationType = TweenAnimationType::Color;
    });
    Steps(2);
    EXPECT_EQ(tint->color(), Color(1, 0, 0, 0));
    // Bare has no coloured component, and its error is logged once over the two frames.
    EXPECT_EQ(log_.Count(LogLevel::Error, "needs a renderer or UI graphic"), 1);
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
    // Endless loops mean the tween cannot end by itself, so destroying the component is what makes
    // it inactive.
    Make([](TweenAnimation& a) { a.loops = -1; });
    Steps(1);
    Tween t = anim->tween();
    EXPECT_TRUE(t.isPlaying());
    Destroy(*anim);
    Steps(1);
    EXPECT_FALSE(t.isActive());
}

}  // namespace
