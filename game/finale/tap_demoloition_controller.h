#pragma once
// The finale's tap minigame: every tap fills the power bar, zooms the finale camera in and
// shakes the second finale camera, while the zoom eases back out frame by frame; two groups
// of effects come on past 20 % and 50 % of the bar's maximum, and 99 % starts the victory
// (confetti, victory camera, explosion, quarter speed, in-game widgets hidden, and the won
// end of game 2000 ms of game time later).
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class TapDemoloitionController : public engine::Component {
public:
    static constexpr float kVictoryTimeScale = 0.25f;
    static constexpr int kVictoryMessageDelayMs = 2000;
    static constexpr float kNoiseGainWhileHeld = 2.f;

    float MaxFOV = 60.f;
    float MinFOV = 30.f;
    float FOVOnTapZoomIn = 1.f;
    float FOVZoomOut = 0.1f;
    engine::Ref<engine::Slider> TapPowerSlider;
    engine::Ref<engine::Text> WinLine;
    float AddOnTap = 10.f;
    float MaxPower = 100.f;
    float MinPower = 0.f;
    float TweenDuration = 0.3f;
    engine::Ease EaseType = engine::Ease::OutBack;
    std::vector<engine::Ref<engine::ParticleSystem>> ps1;
    std::vector<engine::Ref<engine::ParticleSystem>> ps2;

    bool IsOver20Percent() const { return _isOver20Percent; }
    bool IsOver50Percent() const { return _isOver50Percent; }

    // Called once, by the last challenge party: a second call would add a second set of
    // handlers.
    void Operate();
    void IncreaseTapPower(float value);
    void DecreaseTapPower(float value);
    void SetTapPower(float value);
    void SetMinTapPower(float value);
    void SetMaxTapPower(float value);
    // Developer preview of the win line's blink; the game never calls it.
    void TestRun();

private:
    void ProgressStep();
    void TapStep();
    void ReleaseStep();
    static void PlayAll(const std::vector<engine::Ref<engine::ParticleSystem>>& systems, bool play);
    engine::Task<> SwitchToVictory();

    engine::Ref<engine::VirtualCamera> finaleCamera_;
    engine::Sequence _sequence;
    bool _isOver20Percent = false;
    bool _isOver50Percent = false;
};
