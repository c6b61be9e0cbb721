/*
 * Drives the tap minigame from per-frame streams that Operate sets up. The slider holds the
 * progress: taps raise it, and ProgressStep derives from it the two flags that switch the effect
 * groups and the moment of victory. SwitchToVictory then sets isVictory on the SpeedUpper, which
 * serves both as the guard against a second victory and as the stop signal for the time scale
 * steps. Operate has to run first, since the steps use the camera it finds.
 */
#include "game/finale/tap_demoloition_controller.h"

#include <algorithm>

#include "engine/camera/camera_noise.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tasks/frame_wait.h"
#include "engine/tween/color_tweens.h"
#include "engine/tween/scale_tweens.h"
#include "game/dance/sub_levels_constructor.h"
#include "game/finale/last_challenge_party.h"
#include "game/finale/speed_upper.h"
#include "game/rhythm/game_sounds.h"
#include "game/rhythm/sound_toggle_button.h"
#include "runtime/effects/effect_extension.h"
#include "runtime/extensions/message_extension.h"
#include "runtime/service/messages/end_game_message.h"

namespace {

engine::Ref<engine::GameObject> FindTapDemolitionObject(const char* name) {
    auto object = engine::GameObject::Find(name);
    if (!object) throw engine::MissingReferenceError(std::string("no scene object is named '") + name + "'");
    return object;
}

// Searches the scene on each call, so no reference is kept between taps; a missing camera or noise
// component raises an error.
void SetTapDemolitionShakeGain(float gain) {
    auto noise = FindTapDemolitionObject("CM vcam4.5")->GetComponent<engine::CameraNoise>();
    if (!noise) throw engine::MissingReferenceError("'CM vcam4.5' has no camera noise");
    noise->amplitudeGain = gain;
}

}  // namespace

// Finds the camera and sets up the bar before subscribing, because the steps use both without
// checking them.
void TapDemoloitionController::Operate() {
    finaleCamera_ = FindTapDemolitionObject("CM vcam3")->GetComponent<engine::VirtualCamera>();
    if (!finaleCamera_) throw engine::MissingReferenceError("'CM vcam3' has no virtual camera");
    // The limits go first, so that the starting value is set against the new range and not the one
    // the slider had before.
    TapPowerSlider->SetMinValue(MinPower);
    TapPowerSlider->SetMaxValue(MaxPower);
    TapPowerSlider->SetValue(MinPower);
    TapPowerSlider->gameObject().SetActive(true);
    engine::TweenLocalScale(TapPowerSlider->transform(), engine::Vector3(0.7f, 1.2f, 1.f), TweenDuration)
        .SetEase(EaseType);

    auto ticks = engine::UpdateAsObservable(*this);
    ticks.Subscribe([this](const engine::Unit&) { ProgressStep(); }).AddTo(*this);
    // The four effect streams run on each frame and not just when a flag flips; PlayAll makes the
    // repeats harmless by checking isPlaying.
    ticks.Filter([this](const engine::Unit&) { return _isOver20Percent; })
        .Subscribe([this](const engine::Unit&) { PlayAll(ps1, true); })
        .AddTo(*this);
    ticks.Filter([this](const engine::Unit&) { return !_isOver20Percent; })
        .Subscribe([this](const engine::Unit&) { PlayAll(ps1, false); })
        .AddTo(*this);
    ticks.Filter([this](const engine::Unit&) { return _isOver50Percent; })
        .Subscribe([this](const engine::Unit&) { PlayAll(ps2, true); })
        .AddTo(*this);
    ticks.Filter([this](const engine::Unit&) { return !_isOver50Percent; })
        .Subscribe([this](const engine::Unit&) { PlayAll(ps2, false); })
        .AddTo(*this);
    // A press on the sound button switches the sound, it is not a tap of the finale.
    ticks
        .Filter([](const engine::Unit&) {
            return engine::Input::GetMouseButtonDown(0) && !SoundToggleButton::IsUnderPointer();
        })
        .Subscribe([this](const engine::Unit&) { TapStep(); })
        .AddTo(*this);
    // Not filtered by the sound button, so a release over it still ends the shake of a tap that
    // began elsewhere.
    ticks.Filter([](const engine::Unit&) { return engine::Input::GetMouseButtonUp(0); })
        .Subscribe([](const engine::Unit&) { SetTapDemolitionShakeGain(0.f); })
        .AddTo(*this);
}

// Thresholds are shares of the maximum and do not take the minimum into account: with a maximum of
// 100 the flags need more than 20 and more than 50, and victory needs 99.
void TapDemoloitionController::ProgressStep() {
    const float value = TapPowerSlider->value();
    const float max = TapPowerSlider->maxValue();
    _isOver20Percent = value > 0.2f * max;
    _isOver50Percent = value > 0.5f * max;
    // SwitchToVictory sets isVictory ahead of its wait, so the following frames, with the bar
    // still full, do not start it again.
    if (value >= 0.99f * max && !GetComponent<SpeedUpper>()->isVictory) SwitchToVictory().Forget(*this);
    // Applied per frame, not per second: with the defaults, the 1 degree a tap takes off is
    // regained in 10 frames. This goes on after the victory.
    finaleCamera_->lens.fieldOfView =
        std::clamp(finaleCamera_->lens.fieldOfView + FOVZoomOut, MinFOV, MaxFOV);
}

// Raises the power first, so the sound gets the new share: a bar at 40 of 100 plus 10 gives 0.5.
void TapDemoloitionController::TapStep() {
    IncreaseTapPower(AddOnTap);
    GameSounds::FinaleTap(TapPowerSlider->value() / TapPowerSlider->maxValue());
    SetTapDemolitionShakeGain(kNoiseGainWhileHeld);
    finaleCamera_->lens.fieldOfView =
        std::clamp(finaleCamera_->lens.fieldOfView - FOVOnTapZoomIn, MinFOV, MaxFOV);
}

void TapDemoloitionController::PlayAll(const std::vector<engine::Ref<engine::ParticleSystem>>& systems,
                                       bool play) {
    // Only systems in the wrong state are touched; otherwise the per-frame calls would keep
    // issuing Play to running effects.
    for (const auto& system : systems) {
        if (play && !system->isPlaying()) system->Play();
        if (!play && system->isPlaying()) system->Stop();
    }
}

// Caps at the slider's maximum: 95 plus 10 with a maximum of 100 gives 100.
void TapDemoloitionController::IncreaseTapPower(float value) {
    const float sum = TapPowerSlider->value() + value;
    TapPowerSlider->SetValue(TapPowerSlider->maxValue() < sum ? TapPowerSlider->maxValue() : sum);
}

// Stops at the slider's current minimum, which the victory raises to 98 % of the maximum, so from
// then on the bar cannot be lowered past that here.
void TapDemoloitionController::DecreaseTapPower(float value) {
    const float difference = TapPowerSlider->value() - value;
    TapPowerSlider->SetValue(TapPowerSlider->minValue() > difference ? TapPowerSlider->minValue()
                                                                     : difference);
}

void TapDemoloitionController::SetTapPower(float value) {
    TapPowerSlider->SetValue(value);
}

void TapDemoloitionController::SetMinTapPower(float value) {
    TapPowerSlider->SetMinValue(value);
}

// Also moves the 20, 50 and 99 % thresholds, which ProgressStep takes from the slider's maximum.
void TapDemoloitionController::SetMaxTapPower(float value) {
    TapPowerSlider->SetMaxValue(value);
}

engine::Task<> TapDemoloitionController::SwitchToVictory() {
    engine::Log::Info("Tap demolition: victory (frame {}, game time {:.3f} s)", engine::Time::frameCount(),
                      engine::Time::timeAsDouble());
    Vantrel::Runtime::Effects::EffectExtension::Play(Vantrel::Runtime::Effects::GlobalEffect::Confetti);
    // Has to precede the time scale change below: while it is false, the slow-down step of
    // SpeedUpper lifts any scale under 1 back to 1 and would undo the quarter speed.
    GetComponent<SpeedUpper>()->isVictory = true;
    const auto& cameras = GetComponent<LastChallengeParty>()->CameraPositions;
    // Needs at least three cameras in content, otherwise at() throws.
    cameras.at(2)->SetPriority(GetComponent<SubLevelsConstructor>()->_cameraPriorityCounter + 1);
    auto bigBoom = FindTapDemolitionObject("BigBoom")->GetComponent<engine::ParticleSystem>();
    if (!bigBoom) throw engine::MissingReferenceError("'BigBoom' has no particle system");
    bigBoom->Play();
    GameSounds::Explosion();
    GameSounds::Victory();
    engine::Time::SetTimeScale(kVictoryTimeScale);
    // Widgets are picked by their place in the HUD hierarchy, so reordering the children there
    // hides different ones.
    engine::Transform& widgets = FindTapDemolitionObject("HUD")->transform().GetChild(3);
    for (int index : {7, 8, 9}) widgets.GetChild(index).gameObject().SetActive(false);
    SetMinTapPower(0.98f * TapPowerSlider->maxValue());
    // Counts game time, so at a time scale of 0.25 these 2000 ms last about 8 s for the player. If
    // the component is destroyed meanwhile, the message is not published.
    co_await engine::Delay(kVictoryMessageDelayMs);
    engine::Log::Info("Level won (frame {}, game time {:.3f} s)", engine::Time::frameCount(),
                      engine::Time::timeAsDouble());
    Vantrel::Runtime::Extensions::MessageExtension::Publish(
        Vantrel::Runtime::Service::Messages::EndGameMessage(true));
}

void TapDemoloitionController::TestRun() {
    // A call during a running preview is ignored, so two sequences do not animate the same text.
    if (_sequence.isPlaying()) return;
    _sequence = engine::NewSequence();
    WinLine->SetEnabled(true);
    WinLine->SetColor(engine::Color(0, 0, 1, 1));
    engine::Ref<engine::Text> winLine = WinLine;
    // Both parts last 7.2 s (24 × 0.3 and 72 × 0.1), and the even loop counts bring scale and
    // colour back to where they began.
    _sequence
        .Append(engine::TweenLocalScale(WinLine->transform(), 1.5f, 0.3f)
                    .SetEase(engine::Ease::InQuad)
                    .SetLoops(24, engine::LoopType::Yoyo))
        .Join(engine::TweenColor(*WinLine, engine::Color(1, 0, 0, 1), 0.1f)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(72, engine::LoopType::Yoyo))
        .SetTarget(*this)
        .OnComplete([winLine] {
            // The text may have been destroyed while the sequence ran.
            if (winLine) winLine->SetEnabled(false);
        });
}
