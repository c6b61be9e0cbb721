/*
 * Places the metronome at its start point, runs an endless linear tween to the end point and back,
 * and turns it to the camera every frame.
 */
#include "game/rhythm/metronome_tweener.h"

#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/move_tweens.h"
#include "game/rhythm/beat_holder.h"

void MetronomeTweener::Awake() {
    _beatHolder = GetComponent<BeatHolder>();
    _metronome->transform().SetPosition(_startPoint->position());
}

// BeatLength is computed in BeatHolder's Awake, so it is read here and not in this component's
// Awake. It is read once: a later change does not retime the swing.
void MetronomeTweener::Start() {
    // Each yoyo pass is one swing, so one swing per beat.
    engine::TweenMove(_metronome->transform(), _endPoint->position(), _beatHolder->BeatLength)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void MetronomeTweener::Update() {
    auto camera = engine::Camera::main();
    if (!camera) throw engine::MissingReferenceError("there is no main camera for the metronome to face");
    _metronome->transform().LookAt(camera->transform().position());
}
