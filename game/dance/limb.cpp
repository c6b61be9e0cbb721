/*
 * Turns a limb into fixed text; the views point at string literals, so they stay valid for the
 * whole run.
 */
#include "game/dance/limb.h"

std::string_view LimbName(Limb limb) {
    switch (limb) {
        case Limb::LeftHand:
            return "left hand";
        case Limb::RightHand:
            return "right hand";
        case Limb::LeftFoot:
            return "left foot";
        case Limb::RightFoot:
            return "right foot";
        case Limb::Hips:
            return "hips";
        case Limb::Gaze:
            return "gaze";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}
