#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/move_tweens.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

class TweenBindingTest : public tween_testing::TweenTest {
protected:
    void SetUp() override {
        LoadScene([this](Scene&) {
            dancer = GameObject::Create("Dancer");
            other = GameObject::Create("Other");
        });
    }
    Ref<GameObject> dancer, other;
};

TEST_F(TweenBindingTest, DestroyingTheTargetKillsItsTweensWithoutTouchingIt) {
    bool called = false;
    int writes = 0;
    Tween deferred = TweenLocalMove(dancer->transform(), {4, 0, 0}, 1.f).OnComplete([&] { called = true; });
    Tween watched = TweenTo([] { return 0.f; }, [&](float) { ++writes; }, 1.f, 1.f).SetTarget(*dancer);
    Tween immediate = TweenLocalMove(other->transform(), {4, 0, 0}, 1.f);
    Steps(1);
    Destroy(dancer);  // at the end of the next frame, which still animates it
    DestroyImmediate(*other);
    EXPECT_FALSE(immediate.isActive());  // at once, not at the next tween phase
    Steps(1);
    EXPECT_EQ(writes, 2);
    Steps(4);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(deferred.isActive());
    EXPECT_FALSE(watched.isActive());
    deferred.Kill(true);
    EXPECT_FALSE(called);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TweenBindingTest, PausedAndKeptFinishedTweensOfADestroyedObjectAreDroppedAtTheNextFrame) {
    // Neither advances, so only the manager's pass can let them go; a long run would
    // otherwise keep one per visit of a scene.
    Tween paused = TweenLocalMove(dancer->transform(), {4, 0, 0}, 4.f);
    Tween kept = TweenLocalScale(dancer->transform(), {2, 2, 2}, 0.25f).SetAutoKill(false);
    Tween live = TweenLocalMove(other->transform(), {4, 0, 0}, 4.f);
    paused.Pause();
    Steps(2);
    ASSERT_TRUE(kept.isComplete());
    ASSERT_EQ(TweenManager::Current().heldCount(), 3u);
    EXPECT_EQ(TweenManager::Current().activeCount(), 3u);
    DestroyImmediate(*dancer);
    Steps(1);
    EXPECT_EQ(TweenManager::Current().heldCount(), 1u);
    EXPECT_FALSE(paused.isActive());
    EXPECT_FALSE(kept.isActive());
    EXPECT_TRUE(live.isPlaying());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TweenBindingTest, AShortcutWhoseObjectIsGoneEndsQuietlyThoughItsTargetWasReplaced) {
    // The tween writes to the dancer's transform but is bound to another object: once the
    // dancer is freed, the tween must not write through its old pointer.
    Tween moving = TweenLocalMove(dancer->transform(), {4, 0, 0}, 1.f).SetTarget(*other);
    Tween fading = TweenLocalScale(dancer->transform(), {2, 2, 2}, 1.f).SetTarget(*other);
    Steps(1);
    Destroy(dancer);
    Steps(3);
    EXPECT_FALSE(moving.isActive());
    EXPECT_FALSE(fading.isActive());
    EXPECT_EQ(other->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TweenBindingTest, ACallbackErrorIsLoggedAgainstTheTargetAndKillsOnlyThatTween) {
    Tween failing = TweenLocalMove(dancer->transform(), {4, 0, 0}, 0.5f).SetLoops(-1).OnStepComplete([] {
        throw std::runtime_error("step went wrong");
    });
    Tween healthy = ValueTo(8.f, 1.f);
    Steps(2);
    EXPECT_FALSE(failing.isActive());
    EXPECT_EQ(log_.Count(LogLevel::Error, "step went wrong"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Dancer"), 1);
    Steps(2);
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

TEST_F(TweenBindingTest, ASetterErrorKillsItsTweenWithALoggedError) {
    Ref<GameObject> gone = other;
    Tween t = TweenTo([&] { return gone->transform().localPosition().x; },
                      [&](float v) {
                          gone->transform().SetLocalPosition({v, 0, 0});
                      },
                      1.f, 1.f);
    DestroyImmediate(*other);
    Steps(1);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(log_.Count(LogLevel::Error, "destroyed"), 1);
}

TEST_F(TweenBindingTest, InASequenceADeadTargetsTweenStopsAndTheRestPlaysOn) {
    Sequence s = NewSequence();
    s.Append(TweenLocalMove(dancer->transform(), {4, 0, 0}, 1.f).SetEase(Ease::Linear));
    s.Join(ValueTo(8.f, 1.f).OnComplete([] { throw std::runtime_error("inner failure"); }));
    s.Append(ValueTo(0.f, 1.f));
    Steps(1);
    DestroyImmediate(*dancer);
    Steps(3);
    EXPECT_TRUE(s.isActive());
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(log_.Count(LogLevel::Error, "inner failure"), 1);
    Steps(4);
    EXPECT_EQ(value, 0.f);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenBindingTest, ASequenceDiesWithTheLastObjectItsTweensAreBoundTo) {
    // Only a sequence whose every tween is bound has nothing left once their objects are
    // gone; one with a plain value, or a paused one, follows the same rule as its tweens.
    bool called = false;
    Sequence bound = NewSequence();
    bound.Append(TweenLocalMove(dancer->transform(), {4, 0, 0}, 1.f));
    Sequence inner = NewSequence();
    inner.Append(TweenLocalScale(other->transform(), 2.f, 1.f));
    bound.Append(inner);
    bound.AppendInterval(1.f);
    bound.OnComplete([&] { called = true; });
    Sequence paused = NewSequence();
    paused.Append(TweenLocalMove(other->transform(), {4, 0, 0}, 1.f));
    paused.Pause();
    Sequence mixed = NewSequence();
    mixed.Append(TweenLocalMove(other->transform(), {4, 0, 0}, 1.f));
    mixed.Join(ValueTo(8.f, 2.f));
    // Given an object of its own, a sequence lives as long as that object.
    bool keptCompleted = false;
    Ref<GameObject> keeper = GameObject::Create("Keeper");
    Sequence kept = NewSequence();
    kept.Append(TweenLocalMove(other->transform(), {4, 0, 0}, 1.f));
    kept.AppendInterval(1.f);
    kept.SetTarget(*keeper);
    kept.OnComplete([&] { keptCompleted = true; });
    Steps(1);
    DestroyImmediate(*dancer);
    Steps(1);
    EXPECT_TRUE(bound.isActive());  // the nested sequence's object still lives
    DestroyImmediate(*other);
    EXPECT_FALSE(bound.isActive());
    EXPECT_FALSE(inner.isActive());
    Steps(1);
    EXPECT_FALSE(paused.isActive());
    EXPECT_TRUE(mixed.isActive());
    EXPECT_TRUE(kept.isActive());
    EXPECT_EQ(TweenManager::Current().heldCount(), 2u);
    Steps(8);
    EXPECT_TRUE(keptCompleted);
    EXPECT_FALSE(called);
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TweenBindingTest, HandlesOutlivingTheirContextReadAsDead) {
    Tween t;
    {
        Engine inner;
        t = ValueTo(1.f, 1.f);
        EXPECT_TRUE(t.isActive());
    }
    EXPECT_FALSE(t.isActive());
    t.Kill(true);
}

}  // namespace
