#pragma once
// Follows the parent's moves but not its turns: the world offset and world rotation taken at
// creation are kept every frame. Needs a parent at creation.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace Vantrel::Runtime::Components {

class ConstrainedTransform : public engine::Component {
public:
    // Read once, at creation.
    bool constrainPosition = true;
    bool constrainRotation = true;

protected:
    void Awake() override;

private:
    engine::Vector3 _positionOffset{0, 0, 0};
    engine::Quaternion _rotationOffset = engine::IdentityRotation();
    engine::Ref<engine::Transform> _parent;
};

}  // namespace Vantrel::Runtime::Components
