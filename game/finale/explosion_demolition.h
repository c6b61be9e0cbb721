#pragma once
// The scene's link from an explosion to a building: the first frame the explosion plays,
// the building breaks into pieces from the pool, thrown along pushDirection (whose length
// scales every push).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "runtime/destructible_building/debris_creator.h"
#include "runtime/pools/object_pool/abstract_pool.h"

class ExplosionDemolition : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> explosion;
    engine::Ref<Vantrel::Runtime::DestructibleBuilding::Messages::DebrisCreator> building;
    engine::Ref<Vantrel::Runtime::Pools::ObjectPool::AbstractPool> debrisPool;
    engine::Vector3 pushDirection{0, 1, 0};

protected:
    void Start() override;
};
