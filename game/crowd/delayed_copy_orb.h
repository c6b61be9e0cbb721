#pragma once
// A copy dancer's orb: replays its main orb's local position a fixed number of frames late,
// whatever the main orb is doing (dragged, returning, looping).
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

class DraggableTarget;

class DelayedCopyOrb : public engine::Component {
public:
    engine::Ref<DraggableTarget> mainOrb;
    // Set in content; nothing reads it.
    engine::Ref<engine::Collider> shadowCollider;

    // Seconds of recording before the replay starts. The plain field does not clamp; a
    // negative value makes the first handled tick replay what it just recorded.
    float InitialDelay = 0;
    // Hands in a delay, never below 0.
    void SetInitialDelay(float delayValue);

    // Entries recorded and not yet replayed, oldest first.
    std::span<const engine::Vector3> copiedHistory() const {
        return std::span<const engine::Vector3>(_copiedHistory).subspan(_historyStart);
    }

protected:
    void Start() override;

private:
    void Tick();

    // A queue in one vector: entries before _historyStart are replayed, and dropped in one go
    // once they are as many as the live ones, so the steady replay reuses the same storage.
    std::vector<engine::Vector3> _copiedHistory;
    std::size_t _historyStart = 0;
    float _elapsedTime = 0;
    bool _reportedMissingOrb = false;
};
