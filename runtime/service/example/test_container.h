#pragma once
#include "engine/core/component.h"

namespace Vantrel::Runtime::Service::Example {

// Shows a setting in the log at start; it needs a ConfigService made before it whose
// container lists a SomeSettings2.
class TestContainer : public engine::Component {
protected:
    void Start() override;
};

}  // namespace Vantrel::Runtime::Service::Example
