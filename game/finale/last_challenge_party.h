#pragma once
// Opens a level's finale after its last sublevel: shows the crowd, waits, makes the party
// camera live, bounces the tap hint and hands over to the tap demolition and the tap-driven
// speed-up. Also offers a replay of the recorded moves, an orb counter and an animated fill
// of the twerk bar, which the level flow itself never starts.
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"

class DraggableTarget;
class TapDemoloitionController;
class TwerkPowerController;

class LastChallengeParty : public engine::Component {
public:
    static constexpr int kReplayStartDelayMs = 1333;
    static constexpr int kReplayEndDelayMs = 2666;
    static constexpr float kReplayPassDuration = 1.3333334f;

    std::vector<engine::Ref<DraggableTarget>> MainOrbs;
    // 1: the party camera; 2: the victory camera; 0 is not used.
    std::vector<engine::Ref<engine::VirtualCamera>> CameraPositions;
    float OrbShowDelay = 0.f;
    float TwerkPowerFillSpeed = 1.f;
    float PreFinishDelay = 1.5f;
    float ShrinkToScale = 0.8f;
    float BounceDuration = 0.4f;
    // Bounces of the tap hint; −1 for endless.
    int LoopsNumber = -1;
    engine::Ease EaseType = engine::Ease::OutQuad;

    // Spelled with the global qualifier: the member takes the type's name.
    engine::Ref<::TwerkPowerController> TwerkPowerController;
    engine::Ref<TapDemoloitionController> TapDemolitionController;

    bool HasLastPartyStarted() const { return _hasLastPartyStarted; }
    int LastOrbsCounter() const { return _lastOrbsCounter; }

    // Starts the party and returns at once; called once per level.
    void StartLastParty();

    // Finale extras that nothing in the level flow starts; the replay and the twerk fill are
    // content methods, for a scene's buttons.
    void ActivateAllOrbs();
    void CountOrbsDown(DraggableTarget& mainOrb);
    void RepeatHistoryThenActivateOrbs();
    void FillTwerkPower();

protected:
    void Awake() override;

private:
    engine::Task<> PartyRoutine();
    engine::Task<> RepeatHistoryRoutine();

    bool _hasLastPartyStarted = false;
    int _lastOrbsCounter = 0;
    std::vector<engine::Ref<engine::Renderer>> _crowdShadowRenderers;
};
