#pragma once
// A component pool that any code can reach: the first one enabled while no living one is
// known becomes Instance; later ones do not replace it.
#include "engine/core/object.h"
#include "runtime/pools/object_pool/abstract_pool.h"

namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePools {

class ExamplePool : public AbstractPool {
public:
    // Null when none was enabled yet or the last one is destroyed.
    static engine::Ref<ExamplePool> Instance() { return _instance; }
    static void ResetStaticState() { _instance = {}; }

protected:
    void OnEnable() override;

private:
    static inline engine::Ref<ExamplePool> _instance;
};

}  // namespace Vantrel::Runtime::Pools::ObjectPool::ConcretePools
