#pragma once
#include "runtime/hud/screen_base.h"

namespace Vantrel::Runtime::HUD {

// Retries the level.
class DefeatScreen final : public ScreenBase {
protected:
    void Start() override;
};

}  // namespace Vantrel::Runtime::HUD
