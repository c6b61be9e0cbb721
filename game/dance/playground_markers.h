#pragma once
// The playground's marker keeper: every listed orb's marker appears (with its jump and
// pulse) when the scene starts and again once the orb's drawn move has started looping, so
// the player can grab a limb again and draw a new move. The levels show markers per
// sublevel instead.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

class DraggableTarget;

class PlaygroundMarkers : public engine::Component {
public:
    std::vector<engine::Ref<DraggableTarget>> orbs;

protected:
    // The handlers end with this component.
    void Start() override;
};
