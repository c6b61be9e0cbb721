#pragma once
#include "engine/core/key_code.h"
#include "runtime/hud/screen_base.h"

namespace Vantrel::Runtime::HUD {

// The in-game screen: its button and the R key reload the level.
class GameScreen final : public ScreenBase {
public:
    static constexpr engine::KeyCode ReloadKey = engine::KeyCode::R;
    bool clearConsoleOnReload = false;

protected:
    void Start() override;
    void Bind() override;
};

}  // namespace Vantrel::Runtime::HUD
