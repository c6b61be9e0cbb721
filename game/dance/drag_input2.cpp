/*
 * Turns mouse input into a recorded drag and hands the recording to the orb for playback. A press
 * picks the orb behind the marker under the pointer, each following frame moves it and stores its
 * position, and the release starts the loop. The steps share selectedTarget, which is set from
 * press to release, and elapsedDragTime, which limits the recording's length.
 */
#include "game/dance/drag_input2.h"

#include <cstddef>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/ui/image.h"
#include "game/dance/draggable_target.h"
#include "game/dance/ui_to_object_follower.h"
#include "game/rhythm/game_sounds.h"
#include "game/rhythm/sound_toggle_button.h"

namespace {

// Expects an Image on the marker's own object; red, green and blue are kept.
void SetImageAlpha(UIToObjectFollower& spriteOrb, float alpha) {
    auto image = spriteOrb.GetComponent<engine::Image>();
    engine::Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

}  // namespace

void DragInput2::Awake() {
    _raycaster = hud->GetComponent<engine::GraphicRaycaster>();
    _eventSystem = hud->GetComponent<engine::EventSystem>();
}

void DragInput2::Start() {
    // Three steps in this order every frame: the press frame already drags and records.
    auto ticks = engine::UpdateAsObservable(*this);
    ticks.Filter([](const engine::Unit&) { return engine::Input::GetMouseButtonDown(0); })
        .Subscribe([this](const engine::Unit&) { PressStep(); })
        .AddTo(*this);
    ticks.Filter([this](const engine::Unit&) { return selectedTarget && selectedTarget->IsTargetMoving; })
        .Subscribe([this](const engine::Unit&) { DragStep(); })
        .AddTo(*this);
    // Subscribed last, so the release frame's position is recorded before playback starts.
    ticks.Filter([this](const engine::Unit&) { return selectedTarget && engine::Input::GetMouseButtonUp(0); })
        .Subscribe([this](const engine::Unit&) { ReleaseStep(); })
        .AddTo(*this);
}

void DragInput2::PressStep() {
    engine::Ref<DraggableTarget> orb = CastRayToSpriteOrb();
    if (!orb) return;
    selectedTarget = orb;
    GameSounds::Grab();
    orb->LoopingTween.Kill(true);
    // Clearing keeps the capacity. For a length of 2 s the room below is 242 entries, and a drag
    // at 120 frames a second needs 241.
    orb->PositionsHistory.clear();
    // Room for a drag as long as a pass at up to 120 frames a second, kept from then on.
    if (customAnimationLength > 0 && customAnimationLength < 60)
        orb->PositionsHistory.reserve(static_cast<std::size_t>(customAnimationLength * 120) + 2);
    UIToObjectFollower& spriteOrb = *orb->_spriteOrbMover;
    SetImageAlpha(spriteOrb, 1.f);
    spriteOrb.PulseTween.Kill(false);
    spriteOrb.SetScale(2.f);
    // Opens the drag filter in this same frame, and keeps an earlier playback routine from
    // starting its endless loop.
    orb->IsTargetMoving = true;
}

void DragInput2::DragStep() {
    DraggableTarget& orb = *selectedTarget;
    FollowMousePositionOnBackgroundCollider(orb);
    RecordPositionsHistory(orb, elapsedDragTime);
    // Raised in every dragged frame, not once per drag, so listeners must accept repeats.
    if (orb.gameObject().name == kRecordedOrbName) OnRecordStart.Raise();
}

void DragInput2::ReleaseStep() {
    DraggableTarget& orb = *selectedTarget;
    // Handlers run with the recording complete, the orb still marked as moving and the new
    // playback not yet begun.
    orb.OnOrbReleased.Raise(orb);
    GameSounds::Release();
    UIToObjectFollower& spriteOrb = *orb._spriteOrbMover;
    spriteOrb.SetScale(0.f);
    if (orb.gameObject().name == kRecordedOrbName) OnRecordFinish.Raise();
    SetImageAlpha(spriteOrb, 0.5f);
    // Left above the animation length, the time would make the next drag drop its previous entry
    // on each frame and keep just one.
    elapsedDragTime = 0;
    orb.IsTargetMoving = false;
    // The pass lasts customAnimationLength however short the drag was: with a length of 2, a drag
    // of half a second is replayed over 2 s.
    orb.LoopThenSwitchThenLoopFurther(customAnimationLength);
    selectedTarget.Reset();
}

engine::Ref<DraggableTarget> DragInput2::CastRayToSpriteOrb() {
    // Kept between presses for its storage.
    thread_local std::vector<engine::RaycastResult> results;
    results.clear();
    _pointerEventData = engine::PointerEventData(_eventSystem);
    const engine::Vector3 pointer = engine::Input::mousePosition();
    _pointerEventData.position = {pointer.x, pointer.y};
    _raycaster->Raycast(_pointerEventData, results);
    engine::Ref<DraggableTarget> found;
    // The first result that is not the sound button decides. Button then marker gives the marker's
    // orb; another element then marker gives an empty handle.
    for (const auto& result : results) {
        // The sound button sits over the play area; a marker under it is still taken.
        if (result.gameObject->GetComponent<SoundToggleButton>()) continue;
        if (auto follower = result.gameObject->GetComponent<UIToObjectFollower>()) found = follower->target;
        break;
    }
    results.clear();
    return found;
}

void DragInput2::FollowMousePositionOnBackgroundCollider(DraggableTarget& draggableTarget) {
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    // When the ray misses the orb's background layers, the orb stays put and the same position is
    // recorded again.
    if (engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity,
                                 draggableTarget._backgroundColliderLayerMask))
        draggableTarget.transform().SetPosition(hit.point);
}

void DragInput2::RecordPositionsHistory(DraggableTarget& draggableTarget, float& dragTime) {
    auto& history = draggableTarget.PositionsHistory;
    // A sliding window: with length 1 and frames of 0.25 s, five entries build up at times 0 to 1,
    // then each new one pushes out the oldest.
    if (customAnimationLength < dragTime && !history.empty()) history.erase(history.begin());
    // Local, though the drag sets a world position, because playback follows a path in local
    // space.
    history.push_back(draggableTarget.transform().localPosition());
    dragTime += engine::Time::deltaTime();
}
