#pragma once
// An orb and its sprite marker, as the levels build them: the orb under the dancer, the
// marker an image on the HUD that follows it on screen and that a drag grabs.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/dance/draggable_target.h"
#include "game/dance/ui_to_object_follower.h"

namespace orb_marker_test {

struct OrbWithMarker {
    engine::Ref<DraggableTarget> orb;
    engine::Ref<UIToObjectFollower> marker;
};

// The orb `name` under `dancer` at `localPosition`; its marker "<name> sprite" under `hud`.
inline OrbWithMarker BuildOrbWithMarker(const std::string& name, engine::Transform& dancer,
                                        engine::Vector3 localPosition, engine::Transform& hud) {
    auto orbObject = engine::GameObject::Create(name, &dancer);
    orbObject->transform().SetLocalPosition(localPosition);
    auto orb = orbObject->AddComponent<DraggableTarget>();
    auto sprite = engine::GameObject::Create(name + " sprite", &hud);
    auto rect = sprite->AddComponent<engine::RectTransform>();
    sprite->AddComponent<engine::Image>();
    auto follower = sprite->AddComponent<UIToObjectFollower>();
    follower->target = orb;
    follower->uiRectTransform = rect;
    orb->_spriteOrbMover = follower;
    return {orb, follower};
}

}  // namespace orb_marker_test
