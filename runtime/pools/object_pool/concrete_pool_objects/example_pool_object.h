#pragma once
// The smallest object that keeps the component pool's contract.
#include "engine/core/object.h"
#include "runtime/pools/object_pool/abstract_pool.h"
#include "runtime/pools/object_pool/pool_object.h"

namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePoolObjects {

class ExamplePoolObject : public PoolObject {
public:
    // Nothing sets it: the example has no body.
    engine::Ref<engine::Rigidbody> Rigidbody() const override { return _rigidbody; }
    void Initialize(AbstractPool& pool) override;
    void TurnOn() override;
    void TurnOff() override;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<AbstractPool> _thisPool;
};

}  // namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePoolObjects
