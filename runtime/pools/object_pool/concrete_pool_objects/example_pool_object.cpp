/*
 * Remembers its pool and toggles its game object as it is lent and returned.
 */
#include "runtime/pools/object_pool/concrete_pool_objects/example_pool_object.h"

#include "engine/core/game_object.h"

namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePoolObjects {

void ExamplePoolObject::Initialize(AbstractPool& pool) {
    _thisPool = engine::Ref<AbstractPool>(&pool);
}

void ExamplePoolObject::TurnOn() {
    gameObject().SetActive(true);
}

void ExamplePoolObject::TurnOff() {
    // Deactivated before it is queued, so the pool receives it already inactive.
    gameObject().SetActive(false);
    _thisPool->ReturnToPool(*this);
}

}  // namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePoolObjects
