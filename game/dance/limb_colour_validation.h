#pragma once
// Checks for `orbdance validate` that what a sublevel shows is what it asks: for every
// SubLevelView of every scene, each needed limb (the LimbMark of each needed sprite orb) has at
// least one target area whose marker is that limb's, in the marker's colour (the template's
// Image and the area's _initialSpriteOrbColor); no target area is for a limb the sublevel does
// not need (gaze targets, the look-at goal, excepted); and no two limbs of the sublevel,
// gaze included, share a colour. Each problem names the scene, the sublevel and the limb.
#include <vector>

#include "engine/content/content_error.h"
#include "game/built_scene_checks.h"

// The check of one scene as built; adds to `problems`, which must outlive it.
BuiltSceneCheck LimbColourCheck(std::vector<engine::content::ContentProblem>& problems);
