#pragma once
// Solves the limb IK of one engine context after animation, every frame: each enabled
// LimbIK on an active object, in creation order, each inside the guard so one broken
// chain logs its error and the rest still solve.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class LimbIK;

class LimbIKSystem final : public EngineSystem {
public:
    explicit LimbIKSystem(Engine& engine);
    ~LimbIKSystem() override;

    // The system of the current context, made on first use.
    static LimbIKSystem& Current();

    // LimbIK adds itself when it first becomes active; destroyed ones drop out by themselves.
    void Add(LimbIK& chain);
    void SolveAll();

private:
    Engine& engine_;
    Engine::HookId hook_;
    std::vector<Ref<LimbIK>> chains_;    // creation order
    std::vector<Ref<LimbIK>> snapshot_;  // storage for SolveAll's copy, kept between frames
};

}  // namespace engine
