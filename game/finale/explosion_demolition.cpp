/*
 * Hands the building its debris pool before anything can break it, then checks the explosion each
 * frame; Take(1) limits this to one break.
 */
#include "game/finale/explosion_demolition.h"

#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

void ExplosionDemolition::Start() {
    building->SetPool(*debrisPool);
    engine::UpdateAsObservable(*this)
        .Filter([this](const engine::Unit&) { return explosion->isPlaying(); })
        .Take(1)
        .Subscribe([this](const engine::Unit&) { building->BreakBuilding(pushDirection); })
        .AddTo(*this);
}
