/*
 * Stores the cube size and force ranges as public fields and hands them to DebrisCreator through
 * the settings interface.
 */
#pragma once
// Content-set values for a building's debris.
#include "engine/core/component.h"
#include "runtime/destructible_building/i_destructible_building_settings.h"

namespace Vantrel::Runtime::DestructibleBuilding::Messages {

class DestructibleBuildingSettings : public engine::Component, public IDestructibleBuildingSettings {
public:
    engine::Vector3 cubeSize{1, 1, 1};
    Utility::FloatRange pushForce{5, 10};
    Utility::FloatRange singlePushForce{2, 5};

    engine::Vector3 CubeSize() const override { return cubeSize; }
    // DebrisCreator reads this and CubeSize only in Start, so later changes to those fields do not
    // reach it. SinglePushForce is read again for each thrown piece.
    Utility::FloatRange PushForce() const override { return pushForce; }
    Utility::FloatRange SinglePushForce() const override { return singlePushForce; }
};

}  // namespace Vantrel::Runtime::DestructibleBuilding::Messages
