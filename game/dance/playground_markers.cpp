/*
 * Ties each orb's marker to OnLoopsEnd, which is raised only after an uninterrupted first pass, so
 * a playback cut short by a new grab brings no marker.
 */
#include "game/dance/playground_markers.h"

#include "game/dance/draggable_target.h"
#include "game/dance/ui_to_object_follower.h"

void PlaygroundMarkers::Start() {
    for (auto& orb : orbs) {
        orb->_spriteOrbMover->AppearAndInBounce();
        engine::Ref<DraggableTarget> handle = orb;
        orb->OnLoopsEnd.Add(*this, [handle] {
            if (handle) handle->_spriteOrbMover->AppearAndInBounce();
        });
    }
}
