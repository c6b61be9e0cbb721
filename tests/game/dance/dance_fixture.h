/*
 * Builds the scene the dance tests share and the pointer helpers that drive it. BuildStage follows
 * an order that matters: MakeOrb looks up the Dancer by name and hangs its sprite under the HUD,
 * so both must exist before an orb is made. The fixture holds the resulting references, and its
 * helpers turn world points into screen points and screen points into points on the wall, through
 * the stage's camera.
 */
#pragma once
// A small stage built in code: a camera at z = -10 looking along +Z, a background wall on
// layer 8 at z = 0, an orb under a parent, its sprite orb on a HUD canvas, and DragInput2.
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/dance/camera_positions_iterator.h"
#include "game/dance/drag_input2.h"
#include "game/dance/draggable_target.h"
#include "game/dance/orbs_list_iterator.h"
#include "game/dance/ui_to_object_follower.h"
#include "support/engine_fixture.h"

namespace dance_test {

using namespace engine;

// The wall and the orbs' background mask share this layer. If they differed, a drag would find no
// surface to follow.
constexpr int kBackgroundLayer = 8;

struct Stage {
    Ref<Camera> camera;
    Ref<Canvas> hud;
    Ref<DragInput2> input;
    Ref<DraggableTarget> orb;
    Ref<UIToObjectFollower> spriteOrb;
    Ref<Image> marker;
};

// Needs the Dancer and the HUD in the scene. The position is in world space. An orb added later by
// a test is only returned, not stored in the stage.
inline Ref<DraggableTarget> MakeOrb(Stage& s, const std::string& name, Vector3 at) {
    auto body = GameObject::Find("Dancer");
    auto orbObject = GameObject::Create(name, &body->transform());
    orbObject->transform().SetPosition(at);
    auto orb = orbObject->AddComponent<DraggableTarget>();
    orb->_backgroundColliderLayerMask = LayerMask::FromLayer(kBackgroundLayer);
    auto sprite = GameObject::Create(name + " sprite", &s.hud->transform());
    auto rect = sprite->AddComponent<RectTransform>();
    rect->sizeDelta = {80, 80};
    auto image = sprite->AddComponent<Image>();
    image->shape = ImageShape::Ellipse;
    // The alpha of 0.5 is the resting look; the drag test expects 1 while the marker is held and
    // 0.5 again after release.
    image->SetColor({1, 0.3f, 0.6f, 0.5f});
    auto follower = sprite->AddComponent<UIToObjectFollower>();
    follower->target = orb;
    follower->uiRectTransform = rect;
    follower->scaleDuration = 0.4f;
    // The link runs both ways: the follower tracks the orb, and the orb reaches its marker through
    // this field.
    orb->_spriteOrbMover = follower;
    return orb;
}

inline Stage BuildStage(float animationLength = 1.f) {
    Stage s;
    auto cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    s.camera = cam->AddComponent<Camera>();
    auto wall = GameObject::Create("Background");
    wall->SetLayer(kBackgroundLayer);
    // A depth of 0.1 centred on z = 0 puts the near face at -0.05, the plane that WallPointUnder
    // computes with. Change both together.
    wall->AddComponent<BoxCollider>()->SetSize({100, 100, 0.1f});
    GameObject::Create("Dancer")->transform().SetPosition({0, 0, 0});
    auto hud = GameObject::Create("HUD");
    s.hud = hud->AddComponent<Canvas>();
    hud->AddComponent<GraphicRaycaster>();
    hud->AddComponent<EventSystem>();
    s.orb = MakeOrb(s, "SpineOrb (1)", {1, 1, 0});
    s.spriteOrb = s.orb->_spriteOrbMover;
    s.marker = s.spriteOrb->GetComponent<Image>();
    auto inputObject = GameObject::Create("Input");
    s.input = inputObject->AddComponent<DragInput2>();
    s.input->hud = s.hud;
    // Sets how much of a drag is kept. At 1 s and frames of 0.25 s the history holds five samples.
    s.input->customAnimationLength = animationLength;
    return s;
}

// A graphic over the whole HUD, in front of every marker.
inline Ref<GameObject> CoverTheHud(Stage& s) {
    auto cover = GameObject::Create("Cover", &s.hud->transform());
    cover->AddComponent<RectTransform>()->sizeDelta = {2000, 4000};
    cover->transform().SetPosition({540, 960, 0});
    cover->AddComponent<Image>();
    return cover;
}

class DanceTest : public testing_support::EngineTest {
protected:
    Vector2 ScreenOf(const Vector3& world) {
        const Vector3 p = stage_.camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The tests inject pointer events first and then run a frame, in which the input component
    // reacts to them.
    void Press(Vector2 at) { Input::Inject({RawInputEvent::Kind::PointerDown, at}); }
    void Move(Vector2 at) { Input::Inject({RawInputEvent::Kind::PointerMove, at}); }
    void Release(Vector2 at) { Input::Inject({RawInputEvent::Kind::PointerUp, at}); }
    // The pointer's world point on the wall's front face (the wall is 0.1 thick at z = 0).
    Vector3 WallPointUnder(Vector2 screen) {
        Ray r = stage_.camera->ScreenPointToRay({screen.x, screen.y, 0});
        // Solves origin.z + t * direction.z = -0.05 for t. The ray must not run parallel to the
        // wall, which holds for a camera that faces it.
        const float t = (-0.05f - r.origin.z) / r.direction.z;
        return r.GetPoint(t);
    }
    Stage stage_;
};

}  // namespace dance_test
