#pragma once
// The crowd-scale benchmarks' scene: N crowd dancers of the shipped prefab in groups of ten on
// a grid of random dance areas, 128 debris pieces dropped on a floor beside them, and 500
// extra endless tweens, four seconds into its game time.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace orbdance_bench {

struct CrowdScaleScene {
    std::size_t objects = 0, colliders = 0, bodies = 0, tweens = 0;
    // Every object that holds bodies or colliders: the floor, each dancer, each piece.
    std::vector<engine::Ref<engine::GameObject>> physicsRoots;
    // The objects the extra tweens scale.
    std::vector<engine::Ref<engine::GameObject>> bulbs;
};

// What the dancers keep: all of the prefab, or only what moves them (the animator, the path
// tween, the spin, renderers and particle systems idle), without bodies, colliders and the
// components that need them; then there is no debris either. WholeIgnoringLayer9Pairs is the
// whole scene with collisions of layer 9 against itself ignored (every crowd collider is on it).
enum class CrowdScaleMake { Whole, MotionOnly, WholeIgnoringLayer9Pairs };

// Sets up a fresh engine (content types, layers, seed 7, the project's physics step) and
// returns the scene's builder for its build list; `scene` receives what it made.
std::function<void(engine::Scene&)> PrepareCrowdScale(engine::Engine& engine, int dancers,
                                                      CrowdScaleScene& scene,
                                                      CrowdScaleMake make = CrowdScaleMake::Whole);

// Loads the scene in a fresh engine, starts the extra tweens and runs its first four seconds
// (the dancers well away from their areas' centres, the debris landed). Returns an error, or
// an empty string.
std::string StartCrowdScale(engine::Engine& engine, int dancers, CrowdScaleScene& scene,
                            CrowdScaleMake make = CrowdScaleMake::Whole);

}  // namespace orbdance_bench
