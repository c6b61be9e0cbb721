/*
 * Runs a power bar that other code raises, lowers or sets, and celebrates once when it is full.
 * The slider holds the only copy of the power, so each method reads or writes it there. Start puts
 * the bar at its minimum and watches it each frame; the first frame that finds it full calls
 * Celebrate, which blinks the win line and then hides it.
 */
#include "game/finale/twerk_power_controller.h"

#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tween/color_tweens.h"
#include "engine/tween/ease.h"
#include "engine/tween/scale_tweens.h"
#include "engine/tween/sequence.h"
#include "runtime/effects/effect_extension.h"

void TwerkPowerController::SetMaxTwerkPower(float maxTwerkPower) {
    TwerkPowerSlider->SetMaxValue(maxTwerkPower);
}

void TwerkPowerController::SetMinTwerkPower(float minTwerkPower) {
    TwerkPowerSlider->SetMinValue(minTwerkPower);
}

void TwerkPowerController::SetTwerkPower(float twerkPower) {
    TwerkPowerSlider->SetValue(twerkPower);
}

// With a maximum of 100, 95 plus 10 gives 105 and is stored as 100.
void TwerkPowerController::IncreaseTwerkPower(float value) {
    const float sum = TwerkPowerSlider->value() + value;
    TwerkPowerSlider->SetValue(TwerkPowerSlider->maxValue() < sum ? TwerkPowerSlider->maxValue() : sum);
}

void TwerkPowerController::DecreaseTwerkPower(float value) {
    const float difference = TwerkPowerSlider->value() - value;
    TwerkPowerSlider->SetValue(TwerkPowerSlider->minValue() > difference ? TwerkPowerSlider->minValue()
                                                                         : difference);
}

// The range goes in before the value, which is read back from the slider's minimum. Take(1) ends
// the watch after one celebration, so refilling the bar does not repeat it.
void TwerkPowerController::Start() {
    TwerkPowerSlider->SetMinValue(MinTwerkPower);
    TwerkPowerSlider->SetMaxValue(MaxTwerkPower);
    TwerkPowerSlider->SetValue(TwerkPowerSlider->minValue());
    WinLine->SetEnabled(false);
    engine::UpdateAsObservable(*this)
        .Filter(
            [this](const engine::Unit&) { return TwerkPowerSlider->value() >= TwerkPowerSlider->maxValue(); })
        .Take(1)
        .Subscribe([this](const engine::Unit&) { Celebrate(); })
        .AddTo(*this);
}

void TwerkPowerController::Celebrate() {
    Vantrel::Runtime::Effects::EffectExtension::Play(Vantrel::Runtime::Effects::GlobalEffect::Confetti);
    TwerkPowerSlider->SetValue(TwerkPowerSlider->maxValue() - 1.f);
    WinLine->SetEnabled(true);
    WinLine->SetColor(engine::Color(0, 0, 1, 1));
    engine::Tween grow = engine::TweenLocalScale(WinLine->transform(), 1.5f, 0.3f)
                             .SetEase(engine::Ease::InQuad)
                             .SetLoops(1, engine::LoopType::Yoyo);
    // Three passes of 0.1 s fill the same 0.3 s as the growth: blue to red, back to blue, then
    // red.
    engine::Tween blink = engine::TweenColor(*WinLine, engine::Color(1, 0, 0, 1), 0.1f)
                              .SetEase(engine::Ease::Linear)
                              .SetLoops(3, engine::LoopType::Yoyo);
    // The callback holds its own reference and tests it, since the text may be destroyed before
    // the sequence completes. Endless loops never complete, so the line then stays visible.
    engine::Ref<engine::Text> winLine = WinLine;
    engine::NewSequence()
        .Append(grow)
        .Join(blink)
        .SetEase(engine::Ease::Linear)
        .SetLoops(WinLineLoopsCount, engine::LoopType::Yoyo)
        .SetTarget(*this)
        .OnComplete([winLine] {
            if (winLine) winLine->SetEnabled(false);
        });
}
