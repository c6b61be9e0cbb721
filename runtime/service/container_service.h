#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Vantrel::Runtime::Service {

// Every scene may carry one; only the first in a process (while no ConfigService holds
// settings) makes a copy of the container template, whose object carries the ConfigService.
class ContainerService : public engine::Component {
public:
    engine::Ref<engine::GameObject> container;

protected:
    void Awake() override;
};

}  // namespace Vantrel::Runtime::Service
