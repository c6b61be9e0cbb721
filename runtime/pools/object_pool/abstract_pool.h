#pragma once
// A first-in-first-out pool of copies of one template, made as the pool's children when the
// pool is created, so that play itself creates no objects while idle ones are left. Despite
// its name it is usable as it is.
#include <cstdint>
#include <deque>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "runtime/pools/object_pool/pool_object.h"

namespace Vantrel::Runtime::Pools::ObjectPool {

class AbstractPool : public engine::Component {
public:
    AbstractPool() = default;
    // A copied pool makes its own copies at its creation; it shares no queue with the original.
    AbstractPool(const AbstractPool& other)
        : Component(other), poolObjectTemplate(other.poolObjectTemplate), poolSize(other.poolSize) {}

    engine::Ref<PoolObject> poolObjectTemplate;
    std::int32_t poolSize = 128;

    // The oldest idle copy (a new one when none is idle), turned on. std::logic_error when the
    // queue is still empty after that: the template's TurnOff does not hand copies back.
    engine::Ref<PoolObject> Get();
    // No check of ownership or duplicates: a copy queued twice can be handed out twice.
    void ReturnToPool(PoolObject& poolObject);

    // Idle copies, for inspection.
    std::size_t IdleCount() const { return pool.size(); }

protected:
    void Awake() override;

private:
    void FillPool(std::int32_t amount);

    std::deque<engine::Ref<PoolObject>> pool;
};

}  // namespace Vantrel::Runtime::Pools::ObjectPool
