/*
 * Reads the dancer's position once, so later movement of the dancer does not bend the slide.
 */
#include "game/finale/little_forwarder.h"

#include "engine/tween/ease.h"
#include "engine/tween/move_tweens.h"

void LittleForwarder::Start() {
    engine::TweenMove(transform(), fatGuy->position(), duration).SetEase(engine::Ease::Linear);
}
