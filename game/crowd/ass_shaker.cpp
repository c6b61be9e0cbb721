/*
 * Caches the sphere collider on its own object in Awake, so the per-frame update in Start can
 * recentre it.
 */
#include "game/crowd/ass_shaker.h"

#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

void AssShaker::Awake() {
    _assCollider = GetComponent<engine::SphereCollider>();
}

void AssShaker::Start() {
    engine::UpdateAsObservable(*this)
        .Subscribe([this] { _assCollider->SetCenter(pelvis->position() - transform().position()); })
        .AddTo(*this);
}
