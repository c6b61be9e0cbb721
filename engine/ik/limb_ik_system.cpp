#include "engine/ik/limb_ik_system.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/ik/limb_ik.h"

namespace engine {

LimbIKSystem::LimbIKSystem(Engine& engine)
    : engine_(engine), hook_(engine.AddPhaseHook(FramePhase::AfterAnimation, [this] { SolveAll(); })) {}

LimbIKSystem::~LimbIKSystem() {
    engine_.RemovePhaseHook(hook_);
}

LimbIKSystem& LimbIKSystem::Current() {
    return Engine::Current().GetSystem<LimbIKSystem>();
}

void LimbIKSystem::Add(LimbIK& chain) {
    const auto serial = chain.serial_.value;
    for (auto& r : chains_)
        if (r.identity() == &chain) return;
    // Objects made inactive wake late, yet solve in the order they were made.
    auto at =
        std::upper_bound(chains_.begin(), chains_.end(), serial, [](std::uint64_t s, const Ref<LimbIK>& r) {
            const LimbIK* c = r.TryGet();
            return c && s < c->serial_.value;
        });
    chains_.insert(at, Ref<LimbIK>(chain));
}

void LimbIKSystem::SolveAll() {
    std::erase_if(chains_, [](const Ref<LimbIK>& r) { return !r; });
    // Taken out of the member while in use, so a solve that solves again gets its own.
    std::vector<Ref<LimbIK>> snapshot;
    snapshot.swap(snapshot_);
    snapshot.assign(chains_.begin(), chains_.end());
    for (const auto& r : snapshot) {
        LimbIK* chain = r.TryGet();
        if (!chain || !chain->isActiveAndEnabled()) continue;
        Guarded(chain, "limb IK", [chain] { chain->Solve(); });
    }
    snapshot.clear();
    snapshot_.swap(snapshot);
}

}  // namespace engine
