/*
 * Claims the shared instance in OnEnable, leaving the inherited Awake to fill the pool.
 */
#include "runtime/pools/object_pool/concrete_pools/example_pool.h"

namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePools {

void ExamplePool::OnEnable() {
    if (!_instance) _instance = engine::Ref<ExamplePool>(this);
}

}  // namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePools
