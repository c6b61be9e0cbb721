#pragma once
// Whose mark a HUD marker or a target area's marker is: one of the dancer's five draggable
// limbs, or the gaze, the look-at goal that no marker drives (the dancer's head turns to it).
#include <string_view>

enum class Limb { LeftHand, RightHand, LeftFoot, RightFoot, Hips, Gaze };

// For players and problem lines: "left hand".
std::string_view LimbName(Limb limb);
