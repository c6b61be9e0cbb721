#pragma once
// A trigger zone that slows the game while the player's body (layer 12) is inside. Each
// enabling arms one reaction to the next entry and one to the next exit; later entries need
// another enabling. Armed reactions that never fired stay until the zone is destroyed.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/rx/composite_disposable.h"

namespace Vantrel::Runtime::SlowMotion {

class SlowMotionInZone : public engine::Component {
public:
    static constexpr float DefaultTimeScale = 1.f;
    static constexpr std::int32_t PlayerLayer = 12;

    // Leaves the slow-motion value to SlowMotion's defaults.
    bool useDefaultSettings = false;
    float targetTimeScale = 0.1f;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static bool IsCollidingWithPlayer(const engine::Collider& col);
    void DoOnCollision(bool newState);

    engine::CompositeDisposable _disposable;
};

}  // namespace Vantrel::Runtime::SlowMotion
