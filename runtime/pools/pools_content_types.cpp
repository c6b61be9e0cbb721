/*
 * Registers the pool components for content files, together with a reset of the example pool's
 * static state. All of it sits behind one once_flag, so repeated calls change nothing after the
 * first completes.
 */
#include "runtime/pools/pools_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/core/static_state.h"
#include "runtime/pools/object_pool/abstract_pool.h"
#include "runtime/pools/object_pool/concrete_pool_objects/example_pool_object.h"
#include "runtime/pools/object_pool/concrete_pools/example_pool.h"

namespace Vantrel::Runtime::Pools {

void RegisterPoolsContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        using namespace ObjectPool;
        Register<AbstractPool>("AbstractPool")
            .Field("poolObjectTemplate", &AbstractPool::poolObjectTemplate)
            .Field("poolSize", &AbstractPool::poolSize);
        // The two fields belong to AbstractPool, so the member pointers name the base class
        // although the entry is for ExamplePool.
        Register<ConcretePools::ExamplePool>("ExamplePool")
            .Field("poolObjectTemplate", &AbstractPool::poolObjectTemplate)
            .Field("poolSize", &AbstractPool::poolSize);
        // Registered by name alone, with no content fields.
        Register<ConcretePoolObjects::ExamplePoolObject>("ExamplePoolObject");
        engine::StaticState::Register([] { ConcretePools::ExamplePool::ResetStaticState(); });
    });
}

}  // namespace Vantrel::Runtime::Pools
