/*
 * Each late update pulls the orb back to the edge of a sphere when it has strayed outside.
 */
#include "game/crowd/pelvis_clamper.h"

#include <glm/geometric.hpp>

#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

void PelvisClamper::Start() {
    _initialOrbSpinePosition = _boneSpineTransform->position();
    engine::LateUpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            const engine::Vector3 centre(_initialOrbSpinePosition.x, _initialOrbSpinePosition.y,
                                         _boneSpineTransform->position().z);
            engine::Vector3 offset = _orbSpineTransform->position() - centre;
            const float length = glm::length(offset);
            // With a radius of 1, an offset of length 4 is scaled by 0.25 and keeps its direction.
            if (length > clampedRadius) offset *= clampedRadius / length;
            _orbSpineTransform->SetPosition(centre + offset);
        })
        .AddTo(*this);
}
