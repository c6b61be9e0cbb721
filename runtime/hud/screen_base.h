#pragma once
// Base of the HUD's screens: each has one button, a title text, and the level service it
// gets from the bus.
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "runtime/service/level_service.h"

namespace Vantrel::Runtime::HUD {

class ScreenBase : public engine::Component {
public:
    engine::Ref<engine::Button> buttonNextLevel;
    engine::Ref<engine::Text> textTitle;

    const engine::Ref<engine::Text>& TextTitle() const { return textTitle; }

protected:
    ScreenBase() = default;
    void Awake() override;
    void Start() override;
    virtual void Bind();

    engine::Ref<Service::LevelService> _levelService;
};

}  // namespace Vantrel::Runtime::HUD
