#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/recycled_blocks.h"
#include "engine/tween/tween_core.h"

namespace engine {

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    // Room for a busy level's tweens at once, made with the context: starting one then
    // allocates nothing until more are alive than a level has (value tweens' and paths'
    // blocks, path points of a few seconds' drag).
    tweens_.reserve(512);
    ReserveRecycledBlocks(256, 64);
    ReserveRecycledBlocks(512, 32);
    ReserveRecycledBlocks(1024, 16);
    ReserveRecycledBlocks(2048, 16);
    ReserveRecycledBlocks(4096, 8);
    hook_ = engine_.AddPhaseHook(FramePhase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
    engine_.RemovePhaseHook(hook_);
    // Handles may outlive the context; they must then read as dead.
    for (auto& t : tweens_) t->Kill();
}

TweenManager& TweenManager::Current() {
    return Engine::Current().GetSystem<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    tween->createdFrame = engine_.time().frameCount;
    tweens_.push_back(std::move(tween));
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->killed() && !t->nested() && t->TargetAlive();
    }));
}

std::size_t TweenManager::heldCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed() && !t->nested(); }));
}

void TweenManager::Update() {
    const TimeState& time = engine_.time();
    const int frame = time.frameCount;
    const double scaled = time.deltaTime;
    const double unscaled = time.unscaledDeltaTime;
    bool dropSome = false;
    // By index: callbacks may create tweens, which wait for the next frame anyway.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* t = tweens_[i].get();
        if (t->killed() || t->nested()) {
            dropSome = true;
            continue;
        }
        // Whatever its state: a paused or kept finished tween of a dead object would
        // otherwise be held for ever.
        if (!t->TargetAlive()) {
            t->Kill();
            dropSome = true;
            continue;
        }
        if (t->createdFrame >= frame || !t->playing() || t->complete()) continue;
        const double dt = t->unscaled ? unscaled : scaled;
        if (dt <= 0) continue;
        t->RunGuarded("tween update", [&] { t->Advance(dt); });
        dropSome = dropSome || t->killed();
    }
    if (dropSome) std::erase_if(tweens_, [](const auto& t) { return t->killed() || t->nested(); });
}

}  // namespace engine
