#pragma once
// Conducts a level: brings its sublevels in one after the other at the spawn point, each
// with its camera, its needed markers and limb colliders and its target areas; completes
// the current one when it reaches the dancer (a pause, a praise or a blame, confetti,
// optionally the orbs sent home) and hands over to the next.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tasks/task.h"

class LastChallengeParty;
class SubLevelView;
class UIToObjectFollower;

class SubLevelsConstructor : public engine::Component {
public:
    static constexpr int kCompletionPauseMs = 1500;
    static constexpr int kHandOverDelayMs = 1500;
    static constexpr float kDriveOnSpeed = 20.f;
    static constexpr int kPraiseDisplayMs = 1866;

    std::vector<engine::Ref<SubLevelView>> subLevels;
    engine::Ref<engine::Transform> initialSubLevelsSpawnPoint;
    float sublevelApproachDistanceThreshold = 0.f;
    std::vector<engine::Ref<UIToObjectFollower>> allSpriteOrbsList;
    float lastSublevelDelayInSec = 0.f;
    std::vector<std::string> praises;
    std::vector<std::string> blames;
    bool previousApproachCheck = false;
    engine::Ref<engine::Camera> mainCamera;
    int _cameraPriorityCounter = 0;
    // Raised as each sublevel completes: its index and whether it earned a praise.
    engine::Event<int, bool> OnSublevelCompleted;

    int CurrentActiveSubLevelIndex() const { return _currentActiveSubLevelIndex; }
    // A value past the end stores the last index, so the chain cannot run past its end.
    void SetCurrentActiveSubLevelIndex(int value);
    bool HasWon() const { return hasWon_; }

    engine::Ref<SubLevelView> GetCurrentLevel() const;
    // (dancer Z − current sublevel Z) < threshold: a signed difference, so a sublevel that
    // has passed the dancer still counts as approached.
    bool HasSubLevelApproached() const;
    // True exactly on the check at which the approach test turns from false to true.
    bool ApproachViaInversedConverseImplication();
    void EnableNeededOrbs();
    void EnableNeededTargetAreasIfAny();

protected:
    void Start() override;

private:
    // The third tick's wiring of the level end: hides the tap demolition's win line, finds
    // the finale and counts the dancer's bad hits against HasWon.
    void BindLevelEnd();
    void BringInFirstSubLevel();
    static void ChangeVisibility(engine::GameObject& object, bool isVisible);
    static void ChangeColliders(engine::GameObject& object, bool isEnabled);
    bool IsNeeded(const engine::Ref<UIToObjectFollower>& spriteOrb) const;
    engine::Task<> EnableNeededOrbsRoutine();
    engine::Task<> WaitSeveralLoops();
    engine::Task<> ShowPraise(bool hasWon);
    engine::Task<> ReturnOrbsToIntiialPositionsBeforeTargetAreas(engine::Ref<SubLevelView> sublevel);

    engine::Ref<LastChallengeParty> _lastChallengeParty;
    int _currentActiveSubLevelIndex = 0;
    bool hasWon_ = true;
};
