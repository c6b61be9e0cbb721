#pragma once
// One pooled debris cube: simulated while out of the pool, kinematic and inactive in it, and
// back in its pool once it falls below DestructionHeight or is disabled by anything else.
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "runtime/pools/object_pool/abstract_pool.h"
#include "runtime/pools/object_pool/pool_object.h"

namespace Code::Vantrel::DestructibleBuilding::Runtime {

class DebrisPoolObject : public ::Vantrel::Runtime::Pools::ObjectPool::PoolObject {
public:
    static constexpr float DestructionHeight = -10.f;

    DebrisPoolObject() = default;
    // A copy belongs to no pool and finds its own body.
    DebrisPoolObject(const DebrisPoolObject& other) : PoolObject(other) {}

    engine::Ref<engine::Rigidbody> Rigidbody() const override;
    void Initialize(::Vantrel::Runtime::Pools::ObjectPool::AbstractPool& pool) override;
    void TurnOn() override;
    // Returns the piece to its pool once per time it goes out, however often it is called.
    void TurnOff() override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Ref<::Vantrel::Runtime::Pools::ObjectPool::AbstractPool> _pool;
    // Taken at creation, or at the first need when the pool turns off a copy that was never
    // active.
    mutable engine::Ref<engine::Rigidbody> _rigidbody;
    // In the pool (or being put there): a nested or repeated TurnOff must not queue it twice.
    bool _turnedOff = false;
};

}  // namespace Code::Vantrel::DestructibleBuilding::Runtime
