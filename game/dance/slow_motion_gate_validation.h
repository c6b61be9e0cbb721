#pragma once
// Checks for `orbdance validate` that a slow-motion gate can slow the game: a `SlowMotionInZone`
// reacts only to a trigger collider of its own object being entered by a collider on the
// player's layer, and only a `SlowMotion` controller turns its message into a time scale. A
// gate missing any of the three shows on the stage and never slows anything.
#include <vector>

#include "engine/content/content_error.h"
#include "game/built_scene_checks.h"

// The check of one scene as built; adds to `problems`, which must outlive it.
BuiltSceneCheck SlowMotionGateCheck(std::vector<engine::content::ContentProblem>& problems);
