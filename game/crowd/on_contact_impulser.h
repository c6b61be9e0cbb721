#pragma once
// Gives its body a kick on every touch of a dancer's limb (layer 4): the impulse is the
// world position of the first contact point.
#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"

class OnContactImpulser : public engine::Component {
public:
    static constexpr int kLimbLayer = 4;

protected:
    void Start() override;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};
