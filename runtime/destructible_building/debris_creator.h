#pragma once
// Breaks the box-shaped building it sits on into a grid of pooled cube pieces and throws
// them, or throws single pieces out of it. Sizes, mass and every push strength are worked
// out at start, so a break draws no random numbers and allocates nothing once the pool is
// warm. Needs the settings component and a rigid body on its object, and a pool (SetPool)
// before the first break.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "runtime/destructible_building/i_destructible_building_settings.h"
#include "runtime/pools/object_pool/abstract_pool.h"

namespace Vantrel::Runtime::DestructibleBuilding::Messages {

class DebrisCreator : public engine::Component {
public:
    void SetPool(Pools::ObjectPool::AbstractPool& pool);
    // Hides the building and fills its box with pieces pushed along `pushDirection`, whose
    // length scales every impulse.
    void BreakBuilding(const engine::Vector3& pushDirection);
    // Throws `number` pieces upwards from the building's position; none for 0 or less.
    void CreateSingleDebris(int number);

    // What start worked out, for tools and tests.
    const engine::Vector3& CubesNumber() const { return _cubesNumber; }
    const engine::Vector3& CubesResultingSize() const { return _cubesResultingSize; }
    const engine::Vector3& CubesPivotDistance() const { return _cubesPivotDistance; }
    float CubesMass() const { return _cubesMass; }
    const std::vector<float>& FullDestructionPushForces() const { return _fullDestructionPushForces; }

protected:
    void Start() override;

private:
    Pools::ObjectPool::PoolObject& SpawnDebris();
    void SetDebrisPosition(Pools::ObjectPool::PoolObject& debris, const engine::Vector3& positionIndex) const;

    std::vector<float> _fullDestructionPushForces;
    // The component behind _destructibleBuildingSettings, so a destroyed one is noticed.
    engine::Ref<engine::Component> _settingsComponent;
    const IDestructibleBuildingSettings* _destructibleBuildingSettings = nullptr;
    float _cubesMass = 0;
    engine::Vector3 _cubesNumber{0, 0, 0};
    engine::Vector3 _cubesPivotDistance{0, 0, 0};
    engine::Vector3 _position{0, 0, 0};
    engine::Vector3 _cubesResultingSize{0, 0, 0};
    engine::Ref<Pools::ObjectPool::AbstractPool> _pool;
};

}  // namespace Vantrel::Runtime::DestructibleBuilding::Messages
