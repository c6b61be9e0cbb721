/*
 * Runs the ready-made tweens for position, scale, colour, alpha, slider value and rotation, and
 * checks that each writes its own property and leaves the others alone. The small structs below
 * show the shapes these calls accept: a getter with a setter, a material reached through its
 * renderer, or a plain field. SetUp puts the components on a child whose parent is raised to y =
 * 5, which keeps world and local positions apart. With linear easing, a halfway value is the
 * average of start and end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/tween/color_tweens.h"
#include "engine/tween/move_tweens.h"
#include "engine/tween/rotate_tweens.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/slider_tweens.h"
#include "tween_fixture.h"

using namespace engine;

namespace {

// Stand-ins with the shapes the renderer, UI graphic and slider types offer.
struct Graphic : Component {
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    Color color_{1, 1, 1, 1};
};

struct Material {
    Color color{1, 1, 1, 1};
};

struct MeshRenderer : Component {
    // Repeated calls return the same shared material, so a colour written through one result is
    // seen through the next.
    std::shared_ptr<Material> material() { return material_; }
    std::shared_ptr<Material> material_ = std::make_shared<Material>();
};

struct Slider : Component {
    float value() const { return value_; }
    // The range is applied on writing, so a tween that aims past a limit keeps running while the
    // value rests on that limit.
    void SetValue(float v) { value_ = std::clamp(v, 0.f, 10.f); }
    float value_ = 0;
};

class ShortcutTweenTest : public tween_testing::TweenTest {
protected:
    void SetUp() override {
        LoadScene([this](Scene&) {
            parent = &GameObject::Create("Parent")->transform();
            parent->SetPosition({0, 5, 0});
            child = &GameObject::Create("Child", parent)->transform();
            graphic = child->gameObject().AddComponent<Graphic>();
            slider = child->gameObject().AddComponent<Slider>();
            renderer = child->gameObject().AddComponent<MeshRenderer>();
        });
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Ref<Graphic> graphic;
    Ref<Slider> slider;
    Ref<MeshRenderer> renderer;
};

TEST_F(ShortcutTweenTest, PositionTweensWriteWorldLocalOrWorldZAlone) {
    TweenMove(*child, {4, 5, 0}, 1.f).SetEase(Ease::Linear);
    Steps(2);
    // World (2, 5, 0) less the parent's y = 5 gives a local y of 0.
    EXPECT_EQ(child->localPosition(), Vector3(2, 0, 0));
    Steps(2);

    TweenLocalMove(*child, {0, 0, 8}, 1.f).SetEase(Ease::Linear);
    Steps(2);
    EXPECT_EQ(child->localPosition(), Vector3(2, 0, 4));
    Steps(2);

    // Only Z is written, so another mover keeps X.
    TweenMoveZ(*child, 0.f, 0.5f).SetEase(Ease::Linear);
    // The child stands at world (0, 5, 8). This shift in X happens while the tween runs, and would
    // be lost if the tween wrote a whole position.
    child->SetPosition(child->position() + Vector3(1, 0, 0));
    Steps(2);
    EXPECT_EQ(child->position(), Vector3(1, 5, 0));
}

TEST_F(ShortcutTweenTest, ScaleTweensUniformPerAxisAndOnARectLikeType) {
    TweenLocalScale(*child, 3.f, 1.f).SetEase(Ease::Linear);
    Steps(4);
    EXPECT_EQ(child->localScale(), Vector3(3, 3, 3));
    TweenLocalScaleY(*child, 1.f, 1.f).SetEase(Ease::Linear);
    Steps(2);
    EXPECT_EQ(child->localScale(), Vector3(3, 2, 3));

    struct Rect {
        Vector3 localScale{1, 1, 1};
    } rect;
    // One 0.25 s frame is the whole tween, so it ends while rect still exists, and the default
    // ease makes no difference at the end.
    TweenLocalScale(rect, Vector3(0.7f, 1.2f, 1.f), 0.25f);
    Steps(1);
    EXPECT_EQ(rect.localScale, Vector3(0.7f, 1.2f, 1.f));
}

TEST_F(ShortcutTweenTest, ColourTweensAndAlphaAloneKeepsTheCurrentColour) {
    TweenColor(*graphic, Color(0, 0, 1, 0), 1.f).SetEase(Ease::Linear);
    Steps(2);
    EXPECT_EQ(graphic->color(), Color(0.5f, 0.5f, 1, 0.5f));
    Steps(2);

    graphic->SetColor({1, 0, 0, 0});
    TweenAlpha(*graphic, 1.f, 1.f).SetEase(Ease::Linear);
    Steps(2);
    // Alpha is 0.5 here and is kept. The next frame raises it to 0.75 and must leave the new
    // green, so the tween has to combine its alpha with the colour it finds, not with the red it
    // started on.
    graphic->SetColor({0, 1, 0, graphic->color().a});  // someone recolours it meanwhile
    Steps(1);
    EXPECT_EQ(graphic->color(), Color(0, 1, 0, 0.75f));

    // A renderer's colour is its own material's.
    TweenColor(*renderer, Color(0, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
    Steps(1);
    EXPECT_EQ(renderer->material()->color, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(ShortcutTweenTest, SliderValueTweensGoThroughTheSlidersOwnRange) {
    // The value goes from 0 towards 20 in 0.25 s frames: 5 first, then 10, which is the top of the
    // slider's range.
    TweenValue(*slider, 20.f, 1.f).SetEase(Ease::Linear);
    Steps(1);
    EXPECT_EQ(slider->value(), 5.f);
    Steps(1);
    EXPECT_EQ(slider->value(), 10.f);
}

TEST_F(ShortcutTweenTest, RotationTweensInterpolateEulerAngles) {
    TweenLocalRotate(*child, {0, 90, 0}, 1.f).SetEase(Ease::Linear);
    Steps(2);
    EXPECT_NEAR(child->localEulerAngles().y, 45.f, 1e-3f);
}

TEST_F(ShortcutTweenTest, ComponentTargetsAreBoundToo) {
    Tween t = TweenAlpha(*graphic, 0.f, 1.f);
    // Only the component is destroyed, not its object, so the tween must be bound to the component
    // itself.
    Destroy(*graphic);
    Steps(1);
    EXPECT_FALSE(t.isActive());
}

}  // namespace
