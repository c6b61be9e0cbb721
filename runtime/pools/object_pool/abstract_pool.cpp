/*
 * Creates copies of a template and lends them out from a queue. A new copy enters the queue
 * through its own TurnOff, which is expected to call ReturnToPool, so creation and later returns
 * share one path.
 */
#include "runtime/pools/object_pool/abstract_pool.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Vantrel::Runtime::Pools::ObjectPool {

void AbstractPool::Awake() {
    FillPool(poolSize);
}

void AbstractPool::FillPool(std::int32_t amount) {
    for (std::int32_t i = 0; i < amount; ++i) {
        const engine::Transform& source = poolObjectTemplate->transform();
        auto copy = engine::Instantiate(poolObjectTemplate->gameObject(), &transform(), source.position(),
                                        source.rotation());
        auto poolObject = copy->GetComponent<PoolObject>();
        // Initialize must come before TurnOff, because it gives the copy the pool it returns
        // itself to.
        poolObject->Initialize(*this);
        poolObject->TurnOff();
    }
}

engine::Ref<PoolObject> AbstractPool::Get() {
    if (pool.empty()) FillPool(1);
    // Still empty means the new copy's TurnOff did not queue it.
    if (pool.empty())
        throw std::logic_error(
            "AbstractPool.Get: the queue is empty; the pooled object's TurnOff must call "
            "ReturnToPool");
    engine::Ref<PoolObject> poolObject = pool.front();
    // Taken off the queue before TurnOn, so the copy no longer counts as idle when its own code
    // runs.
    pool.pop_front();
    poolObject->TurnOn();
    return poolObject;
}

void AbstractPool::ReturnToPool(PoolObject& poolObject) {
    pool.push_back(engine::Ref<PoolObject>(&poolObject));
}

}  // namespace Vantrel::Runtime::Pools::ObjectPool
