/*
 * Runs the finale as coroutines bound to the component. The party path shows the crowd that Awake
 * hid, waits, raises the party camera and then starts the tap demolition and the speed-up, which
 * are expected on the same object. The replay path plays the recorded moves one after another and
 * ends in ActivateAllOrbs, which also arms the orb counter. Scene objects are found by name, and a
 * missing one raises an error that gives that name.
 */
#include "game/finale/last_challenge_party.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tasks/frame_wait.h"
#include "engine/tween/color_tweens.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/sequence.h"
#include "engine/tween/slider_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/dance/draggable_target.h"
#include "game/dance/sub_levels_constructor.h"
#include "game/dance/ui_to_object_follower.h"
#include "game/finale/speed_upper.h"
#include "game/finale/tap_demoloition_controller.h"
#include "game/finale/twerk_power_controller.h"
#include "runtime/utility/wait_milliseconds.h"

using Vantrel::Runtime::Utility::WaitMilliseconds;

namespace {

engine::Ref<engine::GameObject> FindPartyObject(const char* name) {
    auto object = engine::GameObject::Find(name);
    if (!object) throw engine::MissingReferenceError(std::string("no scene object is named '") + name + "'");
    return object;
}

engine::Ref<engine::Text> TapHint() {
    auto hint = FindPartyObject("TapTapTap")->GetComponent<engine::Text>();
    if (!hint) throw engine::MissingReferenceError("'TapTapTap' has no text");
    return hint;
}

}  // namespace

// Prepares the scene before the party: tap hint transparent, crowd renderers off. The time scale
// is global and a victory leaves it at 0.25, so it is put back to 1 here.
void LastChallengeParty::Awake() {
    engine::TweenAlpha(*TapHint(), 0.f, 0.f);
    TwerkPowerController = GetComponent<::TwerkPowerController>();
    TapDemolitionController = GetComponent<TapDemoloitionController>();
    _crowdShadowRenderers = FindPartyObject("Crowd")->GetComponentsInChildren<engine::Renderer>(true);
    for (auto& renderer : _crowdShadowRenderers) renderer->SetEnabled(false);
    engine::Time::SetTimeScale(1.f);
}

void LastChallengeParty::StartLastParty() {
    PartyRoutine().Forget(*this);
}

engine::Task<> LastChallengeParty::PartyRoutine() {
    // Collects the renderers afresh, so those added to the crowd since Awake are switched on too.
    for (auto& renderer : FindPartyObject("Crowd")->GetComponentsInChildren<engine::Renderer>(true))
        renderer->SetEnabled(true);
    co_await engine::Delay(WaitMilliseconds(PreFinishDelay));
    // at() throws if content lists fewer than two cameras, and the hint and the minigame then do
    // not start.
    CameraPositions.at(1)->SetPriority(GetComponent<SubLevelsConstructor>()->_cameraPriorityCounter + 1);
    engine::Log::Info("Party camera live (game time {:.3f} s)", engine::Time::timeAsDouble());
    engine::Ref<engine::Text> hint = TapHint();
    engine::TweenAlpha(*hint, 1.f, 0.f);
    // Real time: the taps that follow speed the game up, and the hint should not race.
    engine::TweenLocalScale(hint->transform(), ShrinkToScale, BounceDuration)
        .SetEase(EaseType)
        .SetLoops(LoopsNumber, engine::LoopType::Yoyo)
        .From()
        .SetUnscaledTime()
        .OnComplete([hint] {
            if (hint) engine::TweenAlpha(*hint, 0.f, 0.f);
        });
    // Comes after the wait, so taps made during PreFinishDelay do not count towards the bar.
    TapDemolitionController->Operate();
    GetComponent<SpeedUpper>()->IncreaseTimeScale();
}

void LastChallengeParty::ActivateAllOrbs() {
    for (auto& orb : MainOrbs) {
        orb->gameObject().SetActive(true);
        UIToObjectFollower& follower = *orb->_spriteOrbMover;
        follower.SetToInitialPosition();
        follower.GetComponent<engine::Image>()->SetEnabled(true);
        follower.AppearAndInBounce();
        // Set inside the loop, so with an empty MainOrbs the party does not count as started and
        // CountOrbsDown keeps ignoring orbs.
        _hasLastPartyStarted = true;
    }
}

void LastChallengeParty::CountOrbsDown(DraggableTarget&) {
    if (_hasLastPartyStarted) ++_lastOrbsCounter;
}

void LastChallengeParty::RepeatHistoryThenActivateOrbs() {
    RepeatHistoryRoutine().Forget(*this);
}

// Rewinds the orbs, replays the moves with staggered starts, rewinds again and then brings the
// orbs back.
engine::Task<> LastChallengeParty::RepeatHistoryRoutine() {
    for (auto& orb : MainOrbs) orb->ReturnToInitialPosition();
    co_await engine::Delay(kReplayStartDelayMs);
    for (std::size_t i = 0; i < MainOrbs.size(); ++i) {
        // An orb without a recorded move is skipped together with its wait, so it leaves no gap.
        if (MainOrbs[i]->PositionsHistory.empty()) continue;
        // The waits add up: with four recorded orbs they are 0, 1/3, 2/3 and 1, which puts the
        // starts at 0, 1/3, 1 and 2.
        co_await engine::Delay(WaitMilliseconds(static_cast<float>(i) / 3.f));
        MainOrbs[i]->LoopThenSwitchThenLoopFurther(kReplayPassDuration);
    }
    // The moves are not awaited; this delay counts from the last start and is about two passes of
    // kReplayPassDuration long.
    co_await engine::Delay(kReplayEndDelayMs);
    for (auto& orb : MainOrbs) orb->ReturnToInitialPosition();
    co_await engine::Delay(WaitMilliseconds(OrbShowDelay * 4.f / 3.f));
    ActivateAllOrbs();
}

void LastChallengeParty::FillTwerkPower() {
    engine::Slider& slider = *TwerkPowerController->TwerkPowerSlider;
    slider.gameObject().SetActive(true);
    TwerkPowerController->WinLine->gameObject().SetActive(true);
    // Read before the slider is reset, as it is the value the animation climbs back to.
    const float target = slider.value();
    slider.SetValue(TwerkPowerController->MinTwerkPower);
    engine::NewSequence().Append(engine::TweenValue(slider, target, TwerkPowerFillSpeed)
                                     .SetEase(engine::Ease::Linear)
                                     .SetSnapping(false));
}
