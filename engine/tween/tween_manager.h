#pragma once
// Runs the live tweens of one engine context in the frame's tween phase, in creation order.
// A tween made during frame F first advances in frame F+1; scaled tweens stand still while
// the time scale is 0, unscaled ones do not.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenCore;

class TweenManager final : public EngineSystem {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;

    // The manager of the current context, made on first use.
    static TweenManager& Current();

    // The ease of new tweens that set none.
    Ease defaultEase = kDefaultEase;

    // Takes a new tween into the frame: it first advances next frame.
    void Add(std::shared_ptr<TweenCore> tween);
    // Live tweens that the manager drives (tweens inside sequences are not counted).
    std::size_t activeCount() const;
    // Every tween the manager keeps, paused and finished kept ones too: what a leak shows in.
    std::size_t heldCount() const;

private:
    void Update();

    Engine& engine_;
    Engine::HookId hook_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
