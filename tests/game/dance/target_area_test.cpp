/*
 * Checks where a target area's marker sits, when it shows and which colour it has. Build makes a
 * scene with one area, a camera and one limb collider, and runs a frame so that the marker exists.
 * Tests then move the limb in and out, or call the look-at reactions directly, and step time
 * around the 0.25 s cool-down. The colour tells the state: the template's before any reaction,
 * green while touched or cooling down, the area's own after that.
 */
#include "game/dance/target_area.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/crowd/sphere_cast_object_detector.h"
#include "game/game_content_types.h"
#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

namespace {

using namespace engine;

// The three colours differ so that a test can tell "did not react" from "reacted and cooled down".
// Their alpha is 1, so a marker at kAlpha shows that the area applied its transparency.
const Color kTemplateColor{1, 0.5f, 0.2f, 1};
const Color kOwnColor{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
constexpr float kAlpha = 0.4f;
const Vector3 kAreaAt{0, 0, 15};  // 25 units in front of the camera
// The same X and depth as the area but 30 units up, far outside its box, so a move between the two
// points is a clean enter or exit.
const Vector3 kAway{0, 30, 15};

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

class TargetAreaTest : public testing_support::EngineTest {
protected:
    TargetAreaTest() { RegisterGameContentTypes(); }  // markers are copies of a template
    // A camera at z = -10 looking along +Z, the HUD's GameScreen, a marker template, the
    // area at z = 15 (scale 2) and a limb collider far above it.
    void Build(int limbLayer = TargetArea::kLimbLayer, bool lookatable = false,
               bool hideBeforeStart = false) {
        LoadScene([=, this](Scene&) {
            auto cam = GameObject::Create("Main Camera");
            cam->transform().SetPosition({0, 0, -10});
            camera_ = cam->AddComponent<Camera>();
            auto hud = GameObject::Create("HUD");
            hud->AddComponent<Canvas>();
            auto screen = GameObject::Create("GameScreen", &hud->transform());
            gameScreen_ = screen->AddComponent<RectTransform>();
            auto tmpl = GameObject::Create("MarkerTemplate");
            tmpl->AddComponent<RectTransform>();
            tmpl->AddComponent<Image>()->SetColor(kTemplateColor);

            auto areaObject = GameObject::Create("Area");
            areaObject->transform().SetPosition(kAreaAt);
            areaObject->transform().SetLocalScale(Vector3(2));
            auto box = areaObject->AddComponent<BoxCollider>();
            box->isTrigger = true;
            renderer_ = areaObject->AddComponent<MeshRenderer>();
            area_ = areaObject->AddComponent<TargetArea>();
            area_->spriteOrbTemplate = tmpl;
            area_->spriteOrbTransparency = kAlpha;
            area_->cooldownDuration = 0.25f;
            area_->_initialSpriteOrbColor = kOwnColor;
            area_->isLookatable = lookatable;
            // Runs while the scene is still being built, before the first frame, so the area has
            // to remember the state for its marker.
            if (hideBeforeStart) area_->ToggleColliderAndSpriteOrb(false);

            auto limb = GameObject::Create("LeftHandEnd");
            limb->SetLayer(limbLayer);
            limb->transform().SetPosition(kAway);
            limb->AddComponent<SphereCollider>()->SetRadius(0.3f);
            // Kinematic, so that the limb stays where a test puts it and does not fall.
            limb->AddComponent<Rigidbody>()->SetIsKinematic(true);
            limb_ = limb->transform();
        });
        Frames(1);
    }
    Color MarkerColor() { return area_->spriteOrb->GetComponent<Image>()->color(); }
    // One frame long enough for a physics step, so the move is seen in this frame.
    void MoveLimb(const Vector3& to) {
        limb_->SetPosition(to);
        Frames(1, 0.03);
    }

    Ref<Camera> camera_;
    Ref<RectTransform> gameScreen_;
    Ref<MeshRenderer> renderer_;
    Ref<TargetArea> area_;
    Ref<Transform> limb_;
};

TEST_F(TargetAreaTest, TheMarkerSitsOverTheAreaOnTheGameScreenWithItsAlphaAndNeverCatchesPresses) {
    Build();
    ASSERT_TRUE(area_->spriteOrb);
    EXPECT_EQ(area_->spriteOrb->transform().parent(), &gameScreen_->transform());
    EXPECT_FALSE(area_->spriteOrb->GetComponent<Image>()->raycastTarget);
    // The area's own mesh is switched off, which leaves the marker as its visible sign.
    EXPECT_FALSE(renderer_->enabled());
    EXPECT_EQ(MarkerColor(), WithAlpha(kTemplateColor, kAlpha));
    testing_support::ExpectNear(area_->spriteOrb->transform().position(),
                                camera_->WorldToScreenPoint(kAreaAt), 1e-3f);
    EXPECT_EQ(area_->gameObject().layer(), 0);
}

// Scale on screen falls with distance from the camera at z = -10: 2 * 25 / 25 = 2 for the area at
// z = 15, and 2 * 25 / 50 = 1 once it stands at z = 40.
TEST_F(TargetAreaTest, TheMarkerHasTheAreasScaleAtTwentyFiveUnitsAndHalfOfItAtFifty) {
    Build();
    testing_support::ExpectNear(area_->spriteOrb->transform().localScale(), Vector3(2), 1e-4f);
    area_->transform().SetPosition({0, 0, 40});
    Frames(1);
    testing_support::ExpectNear(area_->spriteOrb->transform().localScale(), Vector3(1), 1e-4f);
    testing_support::ExpectNear(area_->spriteOrb->transform().position(),
                                camera_->WorldToScreenPoint({0, 0, 40}), 1e-3f);
}

TEST_F(TargetAreaTest, ALimbTurnsItGreenAndItsOwnColourComesBackACoolDownAfterTheLastExit) {
    Build();
    MoveLimb(kAreaAt);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    MoveLimb(kAway);
    Frames(12, 0.01);
    // Back in before the cool-down ends: green throughout, the first exit's cool-down ended.
    MoveLimb(kAreaAt);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    // These 400 ms run well past the point where the first exit's 250 ms would have ended, so a
    // cool-down that had survived the second enter would show here as the area's own colour.
    Frames(40, 0.01);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    MoveLimb(kAway);
    Frames(24, 0.01);  // 240 ms after the exit
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    Frames(2, 0.01);  // 260 ms
    EXPECT_EQ(MarkerColor(), WithAlpha(kOwnColor, kAlpha));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TargetAreaTest, CollidersOnOtherLayersChangeNothing) {
    for (int layer : {3, 5}) {
        SCOPED_TRACE(layer);
        // Each pass loads a fresh scene, so the second layer starts with an untouched marker.
        Build(layer);
        MoveLimb(kAreaAt);
        EXPECT_EQ(MarkerColor(), WithAlpha(kTemplateColor, kAlpha));
        MoveLimb(kAway);
        Frames(30, 0.01);
        // After 300 ms a cool-down would be over. The template's colour, not the area's own, shows
        // that the exit was ignored as well as the enter.
        EXPECT_EQ(MarkerColor(), WithAlpha(kTemplateColor, kAlpha));
    }
}

// The exits at 0 and 100 ms would end at 250 and 350 ms. The enter at 150 ms has to stop both: if
// it stopped only the later one, the first would recolour the marker during the 500 ms wait.
TEST_F(TargetAreaTest, AnEnterEndsEveryPendingCoolDownNotOnlyTheLatest) {
    Build();
    area_->LookAtEnterReact();
    area_->LookAtExitReact();
    Frames(10, 0.01);
    area_->LookAtExitReact();  // a second cool-down, 100 ms behind the first
    Frames(5, 0.01);
    area_->LookAtEnterReact();
    Frames(50, 0.01);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    area_->LookAtExitReact();
    // A new exit still works after the cancelled ones: 260 ms is just past the cool-down.
    Frames(26, 0.01);
    EXPECT_EQ(MarkerColor(), WithAlpha(kOwnColor, kAlpha));
}

TEST_F(TargetAreaTest, AHiddenAreaReportsNothingAndShowingItBouncesTheMarkerIn) {
    Build();
    area_->ToggleColliderAndSpriteOrb(false);
    EXPECT_FALSE(area_->spriteOrb->activeSelf());
    // The limb arrives while the area is hidden, and leaves again before it is shown, so the later
    // green comes from a new enter.
    MoveLimb(kAreaAt);
    EXPECT_EQ(MarkerColor(), WithAlpha(kTemplateColor, kAlpha));
    MoveLimb(kAway);

    area_->ToggleColliderAndSpriteOrb(true);
    EXPECT_TRUE(area_->spriteOrb->activeSelf());
    // Showing the area sets the marker's scale to zero at once; the bounce grows it over the
    // following frames.
    EXPECT_EQ(area_->spriteOrb->transform().localScale(), Vector3(0));
    Frames(15, 1.0 / 60.0);
    // After 0.25 s it is still below half of its full size of 2.
    EXPECT_LT(area_->spriteOrb->transform().localScale().x, 1.f);  // still bouncing in
    Frames(15, 1.0 / 60.0);  // 0.5 s: its full size, not the size it had mid-bounce
    testing_support::ExpectNear(area_->spriteOrb->transform().localScale(), Vector3(2), 1e-3f);
    MoveLimb(kAreaAt);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
}

TEST_F(TargetAreaTest, HiddenBeforeItStartsItsMarkerStartsHidden) {
    Build(TargetArea::kLimbLayer, false, true);
    ASSERT_TRUE(area_->spriteOrb);
    EXPECT_FALSE(area_->spriteOrb->activeSelf());
    MoveLimb(kAreaAt);
    EXPECT_EQ(MarkerColor(), WithAlpha(kTemplateColor, kAlpha));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TargetAreaTest, ALookAtableAreaIsOnLayerNineAndTheDetectorHighlightsItWhileItLooks) {
    Build(TargetArea::kLimbLayer, true);
    EXPECT_EQ(area_->gameObject().layer(), 9);
    Ref<SphereCastObjectDetector> detector;
    {
        auto eye = GameObject::Create("Eye");
        // Five units below the area, within the cone's distance of 10.
        eye->transform().SetPosition({0, -5, 15});  // looking up at the area
        detector = eye->AddComponent<SphereCastObjectDetector>();
        detector->ConeCastOrigin = eye->transform();
        detector->ConeAngle = 10;
        detector->ConeDistance = 10;
    }
    Frames(10, 0.02);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    // Looked at for a second: still green, although every step also says exit.
    Frames(50, 0.02);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    detector->ConeCastOrigin->SetPosition({20, -5, 15});  // looking away
    // 200 ms of looking away is less than the cool-down of 250 ms, so the marker is still green;
    // the next 200 ms take it past the end.
    Frames(10, 0.02);
    EXPECT_EQ(MarkerColor(), WithAlpha(kGreen, kAlpha));
    Frames(10, 0.02);
    EXPECT_EQ(MarkerColor(), WithAlpha(kOwnColor, kAlpha));
}

TEST_F(TargetAreaTest, AnAreaDestroyedDuringItsCoolDownEndsItQuietly) {
    Build();
    area_->LookAtEnterReact();
    area_->LookAtExitReact();
    // Destroyed 50 ms into the cool-down. The 400 ms afterwards cover the moment it would have
    // ended, when touching the marker of a dead area would show up as a logged error.
    Frames(5, 0.01);
    Destroy(area_->gameObject());
    Frames(40, 0.01);
    // A Ref tests false once its object is destroyed, which confirms that the area was gone while
    // the time ran on.
    EXPECT_FALSE(area_);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
