#pragma once
#include "runtime/hud/screen_base.h"

namespace Vantrel::Runtime::HUD {

// Reports the completed level, then loads the next one.
class VictoryScreen final : public ScreenBase {
protected:
    void Start() override;
};

}  // namespace Vantrel::Runtime::HUD
