#include "runtime/hud/defeat_screen.h"

namespace Vantrel::Runtime::HUD {

void DefeatScreen::Start() {
    ScreenBase::Start();
    // Bound to the service held now, which the request in the base start handler set.
    engine::Ref<Service::LevelService> service = _levelService;
    buttonNextLevel->onClick.Add(*this, [service] { service->ReloadCurrentScene(); });
}

}  // namespace Vantrel::Runtime::HUD
