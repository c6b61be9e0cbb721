#pragma once
// One sublevel: the root of a stretch of stage that travels towards the dancer. It says what
// the sublevel asks of the player (needed orbs, target areas, camera, shadow dancer, whether
// the orbs go home afterwards) and counts the releases of its needed orbs while it is the
// current sublevel, raising OnAllSublevelOrbsReleased once they reach the needed count.
#include <utility>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

class DraggableTarget;
class TargetArea;
class UIToObjectFollower;

class SubLevelView : public engine::Component {
public:
    engine::Ref<engine::GameObject> shadowFatGuy;
    bool isShadowVisible = false;
    bool doOrbsReturn = false;
    float returnDelayInSec = 0.f;
    engine::Ref<engine::VirtualCamera> cameraPosition;
    std::vector<engine::Ref<UIToObjectFollower>> neededSpriteOrbsList;
    std::vector<engine::Ref<TargetArea>> targetAreas;

    engine::Event<> OnAllSublevelOrbsReleased;
    bool _hasWon = false;

    // Renderers under inactive objects keep their state.
    void ChangeShadowVisibility(bool isVisible);
    // Counted releases while this was the current sublevel.
    int UsedSpriteOrbsCounter() const { return usedSpriteOrbsCounter; }
    // Whether the counted releases reached the needed count (none needed: reached).
    bool AllNeededOrbsReleased() const {
        return usedSpriteOrbsCounter >= static_cast<int>(neededSpriteOrbsList.size());
    }
    // Removes the release handlers early; they also end when this component is destroyed.
    void Dispose();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void IncreaseCounterIfThisSublevelIsActive(DraggableTarget& draggableTarget);

    int usedSpriteOrbsCounter = 0;
    std::vector<std::pair<engine::Ref<DraggableTarget>, engine::EventHandlerId>> handlers_;
};
