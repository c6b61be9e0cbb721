#pragma once
// Writes the level the player is on ("LEVEL 3") into the text on its object: the count of
// levels played, the same ordinal the analytics report, so it keeps counting after the
// rotation wraps back to the first scene; a level opened out of that order shows its own
// number, and a scene that is not a level hides the text (LevelService::GetLevelNumber).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Vantrel::Runtime::Service {
class LevelService;
}

class LevelNumberLabel : public engine::Component {
public:
    std::string prefix = "LEVEL ";

protected:
    void Start() override;

private:
    engine::Ref<Vantrel::Runtime::Service::LevelService> _levelService;
};
