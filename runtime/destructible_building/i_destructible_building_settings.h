#pragma once
// Sizes and force ranges a building breaks with; a component on the building object
// implements it.
#include "engine/core/math.h"
#include "runtime/utility/float_range.h"

namespace Vantrel::Runtime::DestructibleBuilding::Messages {

class IDestructibleBuildingSettings {
public:
    // Nominal edge lengths of one debris cube, per axis.
    virtual engine::Vector3 CubeSize() const = 0;
    // Impulse strength of each piece when the whole building breaks.
    virtual Utility::FloatRange PushForce() const = 0;
    // Impulse strength of a single thrown piece.
    virtual Utility::FloatRange SinglePushForce() const = 0;

protected:
    ~IDestructibleBuildingSettings() = default;
};

}  // namespace Vantrel::Runtime::DestructibleBuilding::Messages
