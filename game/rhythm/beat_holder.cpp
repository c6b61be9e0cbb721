#include "game/rhythm/beat_holder.h"

#include "engine/core/log.h"
#include "engine/rx/disposable.h"
#include "engine/rx/interval.h"

void BeatHolder::Awake() {
    OnBeat.Add([] {});
    ElapsedBeatsAmount = 0;
    ElapsedBeatFractionsAmount = 0;
    if (_bpm <= 0) {
        // A tempo of zero or below has no finite beat; the clock stays still rather than spin.
        BeatLength = 0.f;
        engine::Log::Error("BeatHolder on '{}' needs a positive _bpm, not {}; its beat clock does not run",
                           gameObject().name, _bpm);
        return;
    }
    BeatLength = static_cast<float>(_secondsPerMinute) / static_cast<float>(_bpm);
}

void BeatHolder::Start() {
    if (BeatLength <= 0.f) return;
    // The periods are read once: a later BeatLength does not retime the clock.
    engine::Interval(BeatLength).Subscribe([this](long long) { BeatTick(); }).AddTo(*this);
    engine::Interval(BeatLength / 10.f).Subscribe([this](long long) { FractionTick(); }).AddTo(*this);
}

void BeatHolder::BeatTick() {
    ++ElapsedBeatsAmount;
    OnBeat.RaiseFrom(*this, "OnBeat");
}

void BeatHolder::FractionTick() {
    ElapsedBeatFractionsAmount = ElapsedBeatFractionsAmount > 88 ? 0 : ElapsedBeatFractionsAmount + 10;
    if (OnBeatFraction.handlerCount() > 0) OnBeatFraction.RaiseFrom(*this, "OnBeatFraction");
}
