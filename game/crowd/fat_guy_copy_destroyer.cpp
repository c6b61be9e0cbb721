/*
 * The distance is tested every frame, and Take(1) ends the stream at the first pass, so both the
 * event and the polling stop there.
 */
#include "game/crowd/fat_guy_copy_destroyer.h"

#include <glm/geometric.hpp>

#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

void FatGuyCopyDestroyer::Start() {
    engine::UpdateAsObservable(*this)
        .Filter([this](const engine::Unit&) {
            return glm::distance(transform().position(), copyFatGuy->position()) < kReachDistance;
        })
        .Take(1)
        .Subscribe([this](const engine::Unit&) { onReachSilhouette.Raise(); })
        .AddTo(*this);
}
