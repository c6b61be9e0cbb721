#pragma once
// Keeps the creation pose in the world whatever the parents do. The flags are read at each
// enabling.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/rx/disposable.h"

namespace Vantrel::Runtime::Components {

class FixedTransform : public engine::Component {
public:
    bool constrainPosition = true;
    bool constrainRotation = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vector3 _initialPosition{0, 0, 0};
    engine::Quaternion _initialRotation = engine::IdentityRotation();
    // One tick per enabling, ended at disable, so enable/disable cycles do not pile up
    // subscriptions.
    engine::Disposable _tick;
};

}  // namespace Vantrel::Runtime::Components
