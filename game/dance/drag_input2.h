#pragma once
// The level's pointer input: grab a sprite orb, drag its orb over the background surface
// while recording, and on release hand the recording to the orb as a looping move.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_event_data.h"

class DraggableTarget;

class DragInput2 : public engine::Component {
public:
    engine::Ref<engine::Canvas> hud;
    float customAnimationLength = 0;

    engine::Event<> OnRecordStart;
    engine::Event<> OnRecordFinish;

    engine::Ref<DraggableTarget> CastRayToSpriteOrb();
    void FollowMousePositionOnBackgroundCollider(DraggableTarget& draggableTarget);
    void RecordPositionsHistory(DraggableTarget& draggableTarget, float& elapsedDragTime);

    static constexpr const char* kRecordedOrbName = "SpineOrb (1)";

protected:
    void Awake() override;
    void Start() override;

private:
    void PressStep();
    void DragStep();
    void ReleaseStep();

    engine::Ref<engine::GraphicRaycaster> _raycaster;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::PointerEventData _pointerEventData;

    engine::Ref<DraggableTarget> selectedTarget;
    float elapsedDragTime = 0;
};
