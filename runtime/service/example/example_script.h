#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace Vantrel::Runtime::Service::Example {

// An example of a component with an editor-set button; it does nothing with it.
class ExampleScript : public engine::Component {
public:
    engine::Ref<engine::Button> _buttonNextLevel;
};

}  // namespace Vantrel::Runtime::Service::Example
