/*
 * Runs the shared solver with both fallbacks taken from the goal itself.
 */
#include "engine/ik/two_bone_chain.h"

namespace engine {

TwoBoneSolution SolveTwoBone(const TwoBoneGoal& goal) {
    return SolveTwoBoneWith(
        goal, [&] { return goal.axisFallback; }, [&] { return goal.bendFallback; });
}

}  // namespace engine
