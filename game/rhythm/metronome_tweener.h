#pragma once
// Swings a metronome between two points once per beat of the BeatHolder beside it, facing
// the main camera.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

class BeatHolder;

class MetronomeTweener : public engine::Component {
public:
    engine::Ref<engine::GameObject> _metronome;
    engine::Ref<engine::Transform> _startPoint;
    engine::Ref<engine::Transform> _endPoint;
    engine::Ref<BeatHolder> _beatHolder;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
