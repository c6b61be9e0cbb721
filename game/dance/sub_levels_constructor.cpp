/*
 * Runs the chain of sublevels on frame ticks and delayed tasks. The third tick wires the level end
 * and the main camera; the fourth puts every sublevel away, brings in the first and starts an
 * approach check on each tick. A fresh approach starts a task that completes the current sublevel
 * and, after its delays, brings in the next one or starts the finale. The needed markers, the
 * target areas and the approach check all read the current index, so it has to move before they
 * are refreshed.
 */
#include "game/dance/sub_levels_constructor.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tasks/frame_wait.h"
#include "engine/ui/text.h"
#include "game/crowd/alice_striker.h"
#include "game/dance/draggable_target.h"
#include "game/dance/enable_in_children.h"
#include "game/dance/sub_level_view.h"
#include "game/dance/target_area.h"
#include "game/dance/ui_to_object_follower.h"
#include "game/finale/forwarder.h"
#include "game/finale/last_challenge_party.h"
#include "game/finale/tap_demoloition_controller.h"
#include "game/rhythm/game_sounds.h"
#include "runtime/effects/effect_extension.h"
#include "runtime/math/random_f.h"
#include "runtime/utility/wait_milliseconds.h"

using Vantrel::Runtime::Utility::WaitMilliseconds;

void SubLevelsConstructor::SetCurrentActiveSubLevelIndex(int value) {
    // Only the upper end is limited: with 3 sublevels, 5 is stored as 2. A negative value is
    // stored as it is, and at() in GetCurrentLevel then throws, since the cast makes it a huge
    // index.
    const int last = static_cast<int>(subLevels.size()) - 1;
    _currentActiveSubLevelIndex = value > last ? last : value;
}

engine::Ref<SubLevelView> SubLevelsConstructor::GetCurrentLevel() const {
    return subLevels.at(static_cast<std::size_t>(_currentActiveSubLevelIndex));
}

void SubLevelsConstructor::Start() {
    // The third tick: every object has started and the cameras have been placed once. A
    // failed wiring ends only this step: the main camera stays unset, so the markers never
    // appear, but the chain runs on.
    engine::UpdateAsObservable(*this)
        .Skip(2)
        .Take(1)
        .Subscribe([this](const engine::Unit&) {
            BindLevelEnd();
            mainCamera = engine::Camera::main();
        })
        .AddTo(*this);
    // One tick after the wiring, because EnableNeededOrbs reads the blend time from the mainCamera
    // set there.
    engine::UpdateAsObservable(*this)
        .Skip(3)
        .Take(1)
        .Subscribe([this](const engine::Unit&) { BringInFirstSubLevel(); })
        .AddTo(*this);
}

// Each missing part throws before the lookups below it run: without a tap demolition controller,
// for example, _lastChallengeParty stays unset and no bad-hit handler is added.
void SubLevelsConstructor::BindLevelEnd() {
    auto tapDemolition = GetComponent<TapDemoloitionController>();
    if (!tapDemolition) throw engine::MissingReferenceError("'FatGuy' has no TapDemoloitionController");
    tapDemolition->WinLine->SetEnabled(false);
    _lastChallengeParty = GetComponent<LastChallengeParty>();
    if (!_lastChallengeParty) throw engine::MissingReferenceError("'FatGuy' has no LastChallengeParty");
    auto striker = GetComponentInChildren<AliceStriker>();
    if (!striker)
        throw engine::MissingReferenceError("no AliceStriker on 'FatGuy' or its active descendants");
    // One handler per sublevel on the one striker; each clears the flag the same way.
    for (std::size_t i = 0; i < subLevels.size(); ++i)
        striker->OnBadHit.Add(*this, [this] { hasWon_ = false; });
}

void SubLevelsConstructor::BringInFirstSubLevel() {
    // Every sublevel is put away first, whatever state the scene gave it; the first one's camera
    // then wins with priority 1 against the zeros set here.
    for (auto& sublevel : subLevels) {
        ChangeVisibility(sublevel->gameObject(), false);
        sublevel->GetComponent<Forwarder>()->SetEnabled(false);
        sublevel->cameraPosition->SetPriority(0);
        ChangeColliders(sublevel->gameObject(), false);
    }
    SubLevelView& first = *subLevels.at(0);
    ChangeVisibility(first.gameObject(), true);
    ChangeColliders(first.gameObject(), true);
    first.GetComponent<Forwarder>()->SetEnabled(true);
    first.transform().SetPosition(initialSubLevelsSpawnPoint->position());
    // Applied after ChangeVisibility, which switches the renderers under the sublevel, so that the
    // sublevel's own shadow setting comes last.
    first.ChangeShadowVisibility(first.isShadowVisible);
    // The counter stays 0: the second sublevel ties at 1 and wins as the later change.
    first.cameraPosition->SetPriority(_cameraPriorityCounter + 1);
    EnableNeededOrbs();
    // A sublevel already within reach must leave it once before it can complete.
    previousApproachCheck = HasSubLevelApproached();
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            if (ApproachViaInversedConverseImplication()) WaitSeveralLoops().Forget(*this);
        })
        .AddTo(*this);
}

bool SubLevelsConstructor::HasSubLevelApproached() const {
    // With a threshold of 5 and the dancer at Z 10, a sublevel at 2 gives 8 and is out of reach,
    // one at 6 gives 4 and has approached, and one at 13 gives -3 and still counts.
    return transform().position().z - GetCurrentLevel()->transform().position().z <
           sublevelApproachDistanceThreshold;
}

// Starting from false, readings of false, true, true, false, true return false, true, false,
// false, true. Each call stores its reading, so a second caller in the same tick would use up the
// edge and the completion would be missed.
bool SubLevelsConstructor::ApproachViaInversedConverseImplication() {
    const bool approached = HasSubLevelApproached();
    if (approached && !previousApproachCheck) {
        previousApproachCheck = true;
        return true;
    }
    previousApproachCheck = approached;
    return false;
}

bool SubLevelsConstructor::IsNeeded(const engine::Ref<UIToObjectFollower>& spriteOrb) const {
    const auto& needed = GetCurrentLevel()->neededSpriteOrbsList;
    return std::find(needed.begin(), needed.end(), spriteOrb) != needed.end();
}

void SubLevelsConstructor::EnableNeededOrbs() {
    EnableNeededOrbsRoutine().Forget(*this);
}

engine::Task<> SubLevelsConstructor::EnableNeededOrbsRoutine() {
    const float blendTime = mainCamera->GetComponent<engine::CameraBrain>()->defaultBlendTime;
    for (auto& spriteOrb : allSpriteOrbsList)
        if (auto limbCollider = spriteOrb->target->_initialLimbTransform->GetComponent<engine::Collider>())
            limbCollider->SetEnabled(IsNeeded(spriteOrb));
    EnableNeededTargetAreasIfAny();
    // The markers wait for the camera to arrive at the new sublevel.
    co_await engine::Delay(WaitMilliseconds(blendTime));
    // IsNeeded is asked again after the wait, so the markers go by the sublevel that is current by
    // then, not the one current at the call.
    for (auto& spriteOrb : allSpriteOrbsList) {
        if (IsNeeded(spriteOrb))
            spriteOrb->AppearAndInBounce();
        else
            spriteOrb->SetScale(0.f);
    }
}

// One pass switches the current areas on and all others off: at index 1 of 3, the areas of 0 and 2
// get false.
void SubLevelsConstructor::EnableNeededTargetAreasIfAny() {
    for (std::size_t i = 0; i < subLevels.size(); ++i)
        for (auto& area : subLevels[i]->targetAreas)
            area->ToggleColliderAndSpriteOrb(static_cast<int>(i) == _currentActiveSubLevelIndex);
}

void SubLevelsConstructor::ChangeVisibility(engine::GameObject& object, bool isVisible) {
    SetEnabledInChildren<engine::Renderer>(object, isVisible);
}

void SubLevelsConstructor::ChangeColliders(engine::GameObject& object, bool isEnabled) {
    SetEnabledInChildren<engine::Collider>(object, isEnabled);
}

// Counted from the approach, the praise or blame comes after 1500 ms and the next sublevel after
// 3000 ms; the praise screen is not awaited and stays up for 1866 ms, so it closes about 366 ms
// into the next sublevel.
engine::Task<> SubLevelsConstructor::WaitSeveralLoops() {
    const int c = _currentActiveSubLevelIndex;
    engine::Ref<SubLevelView> sublevel = subLevels.at(static_cast<std::size_t>(c));
    engine::Ref<Forwarder> forwarder = sublevel->GetComponent<Forwarder>();
    forwarder->SetEnabled(false);
    co_await engine::Delay(kCompletionPauseMs);
    forwarder->SetEnabled(true);
    forwarder->forwardSpeed = kDriveOnSpeed;
    // Switched off here because the hand-over, which would do it too, is another 1500 ms away, and
    // the last sublevel has none.
    for (auto& area : sublevel->targetAreas) area->ToggleColliderAndSpriteOrb(false);
    // Praise means the player did what was asked: every needed orb released while this
    // sublevel was current, or the sublevel set as won in its scene.
    const bool praised = sublevel->_hasWon || sublevel->AllNeededOrbsReleased();
    engine::Log::Info("Sublevel {} of {} completed ({})", c + 1, subLevels.size(),
                      praised ? "praise" : "blame");
    OnSublevelCompleted.RaiseFrom(*this, "sublevel completed", c, praised);
    ShowPraise(praised).Forget(*this);
    Vantrel::Runtime::Effects::EffectExtension::Play(Vantrel::Runtime::Effects::GlobalEffect::Confetti);
    // Set back only after the event above is raised: from here on HasWon tells of bad hits since
    // this completion.
    hasWon_ = true;
    const int count = static_cast<int>(subLevels.size());
    if (c < count - 1) {
        // Runs alongside the hand-over: a returnDelayInSec of 2 sends the orbs home half a second
        // after the next sublevel has come in.
        ReturnOrbsToIntiialPositionsBeforeTargetAreas(sublevel).Forget(*this);
        ChangeColliders(sublevel->gameObject(), false);
        co_await engine::Delay(kHandOverDelayMs);
        // From here to the end in one frame: the approach check sees the new sublevel only
        // at the spawn point.
        SetCurrentActiveSubLevelIndex(c + 1);
        // The index has moved first, since GetCurrentLevel here and IsNeeded and the target areas
        // below go by it.
        SubLevelView& next = *GetCurrentLevel();
        // Earlier cameras keep their priorities, so the counter climbs with each hand-over: the
        // second sublevel gets 1, the third 2.
        ++_cameraPriorityCounter;
        next.cameraPosition->SetPriority(_cameraPriorityCounter);
        ChangeColliders(next.gameObject(), true);
        EnableNeededOrbs();
        ChangeVisibility(next.gameObject(), true);
        next.ChangeShadowVisibility(next.isShadowVisible);
        next.transform().SetPosition(initialSubLevelsSpawnPoint->position());
        // The spawn point has to lie beyond the approach threshold: the next check then stores
        // false, and the later arrival counts as a new approach.
        next.GetComponent<Forwarder>()->SetEnabled(true);
    } else {
        engine::Log::Info("All sublevels completed (game time {:.3f} s)", engine::Time::timeAsDouble());
        co_await engine::Delay(WaitMilliseconds(lastSublevelDelayInSec));
        for (auto& spriteOrb : sublevel->neededSpriteOrbsList) spriteOrb->SetScale(0.f);
        // Held true, so the approach check never fires again.
        previousApproachCheck = true;
        for (auto& each : subLevels) each->gameObject().SetActive(false);
        engine::Log::Info("Finale starts (game time {:.3f} s)", engine::Time::timeAsDouble());
        _lastChallengeParty->StartLastParty();
    }
}

engine::Task<> SubLevelsConstructor::ShowPraise(bool hasWon) {
    auto hud = engine::GameObject::Find("HUD");
    if (!hud) throw engine::MissingReferenceError("no scene object is named 'HUD'");
    auto perfectScreenTransform = hud->transform().Find("PerfectScreen");
    if (!perfectScreenTransform)
        throw engine::MissingReferenceError("'HUD' has no child named 'PerfectScreen'");
    engine::Ref<engine::GameObject> perfectScreen(&perfectScreenTransform->gameObject());
    // Activated before the text is looked up, since the child lookup goes through active
    // descendants.
    perfectScreen->SetActive(true);
    auto text = perfectScreen->GetComponentInChildren<engine::Text>();
    if (!text) throw engine::MissingReferenceError("'HUD/PerfectScreen' holds no text");
    const auto& texts = hasWon ? praises : blames;
    // An empty list throws here and leaves the screen up, as an authoring mistake should show.
    text->text = texts.at(static_cast<std::size_t>(
        Vantrel::Runtime::Math::RandomF::Int(0, static_cast<int>(texts.size()) - 1)));
    hasWon ? GameSounds::Praise() : GameSounds::Blame();
    co_await engine::Delay(kPraiseDisplayMs);
    perfectScreen->SetActive(false);
}

// Takes the reference by value, so the coroutine holds its own copy through the delay. Sends every
// orb home, not just the needed ones.
engine::Task<> SubLevelsConstructor::ReturnOrbsToIntiialPositionsBeforeTargetAreas(
    engine::Ref<SubLevelView> sublevel) {
    if (!sublevel->doOrbsReturn) co_return;
    co_await engine::Delay(WaitMilliseconds(sublevel->returnDelayInSec));
    for (auto& spriteOrb : allSpriteOrbsList) spriteOrb->target->ReturnToInitialPosition();
}
