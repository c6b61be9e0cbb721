#pragma once
// The dance floor's beat clock: a tempo in beats per minute becomes a beat length, and two
// free-running timers of scaled game time count beats and tenths of a beat.
#include "engine/core/component.h"
#include "engine/core/event.h"

class BeatHolder : public engine::Component {
public:
    int _bpm = 120;
    static constexpr int _secondsPerMinute = 60;

    // Starts with one empty handler, so raising it never fails.
    engine::Event<> OnBeat;
    // Raised only when it has a handler.
    engine::Event<> OnBeatFraction;

    int ElapsedBeatsAmount = 0;
    // Position inside the beat in steps of 10: 0, 10, ..., 90, then 0 again.
    int ElapsedBeatFractionsAmount = 0;
    // Seconds of scaled time per beat; 0 when the tempo was refused.
    float BeatLength = 0.f;

protected:
    void Awake() override;
    void Start() override;

private:
    void BeatTick();
    void FractionTick();
};
