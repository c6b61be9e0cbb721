#pragma once
// The physics benchmarks' stage: a static floor, crowd dancers of a kinematic root with a
// chain of bone spheres on the look-at layer, and loose debris boxes.
#include "engine/core/math.h"

namespace orbdance_bench {

constexpr int kStageBones = 9;
constexpr float kStageBoneStep = 0.2f;  // each bone this far above the one before
constexpr float kStageBoneRadius = 0.15f;
constexpr int kStageBoneLayer = 9;

struct PhysicsStage {
    float floorSize = 60;  // a square, 1 m thick, its top at 0
    int dancers = 30;
    engine::Vector3 (*dancerAt)(int dancer) = nullptr;
    int pieces = 40;  // 1 m boxes
    engine::Vector3 (*pieceAt)(int piece) = nullptr;
};

// Builds the stage in the active scene of the current engine context.
void BuildPhysicsStage(const PhysicsStage& stage);

}  // namespace orbdance_bench
