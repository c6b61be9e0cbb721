#pragma once
// The twerk bar: the dance fills it (through scene bindings), and the first frame that finds
// it full plays confetti and blinks the win line, once. Filling it does not end the level.
#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class TwerkPowerController : public engine::Component {
public:
    engine::Ref<engine::Slider> TwerkPowerSlider;
    engine::Ref<engine::Text> WinLine;
    float MaxTwerkPower = 100.f;
    float MinTwerkPower = 0.f;
    // Passes of the blink sequence, yoyo; −1 for endless.
    int WinLineLoopsCount = 1;

    void SetMaxTwerkPower(float maxTwerkPower);
    void SetMinTwerkPower(float minTwerkPower);
    void SetTwerkPower(float twerkPower);
    // Clamped to the maximum by this rule (and to the slider's range by the slider).
    void IncreaseTwerkPower(float value);
    void DecreaseTwerkPower(float value);

protected:
    void Start() override;

private:
    void Celebrate();
};
