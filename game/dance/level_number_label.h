#pragma once
// Writes the level the player is on ("LEVEL 3") into the text on its object: the count of
// levels played, the same ordinal the analytics report, so it keeps counting after the
// rotation wraps back to the first scene.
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
