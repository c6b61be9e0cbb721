#pragma once
// A copy kept by an AbstractPool. It switches itself on and off; going off is also how it
// hands itself back, so the pool never queues a copy on its own.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace Vantrel::Runtime::Pools::ObjectPool {

class AbstractPool;

class PoolObject : public engine::Component {
public:
    virtual engine::Ref<engine::Rigidbody> Rigidbody() const = 0;
    virtual void Initialize(AbstractPool& pool) = 0;
    // At least: activate the object.
    virtual void TurnOn() = 0;
    // At least: deactivate the object and hand it back with ReturnToPool, exactly once.
    virtual void TurnOff() = 0;
};

}  // namespace Vantrel::Runtime::Pools::ObjectPool
