/*
 * Exercises two kinds of pool on real engine objects. AbstractPool is a component that fills a
 * queue with copies of its template when its object comes up, and a copy returns by being turned
 * off. GenericPool is built directly in code, keeps a stack and gets its objects back through an
 * explicit call. Tests create templates and scene objects inside LoadScene and draw from the pools
 * afterwards. ExamplePool also keeps a static Instance, whose handover between pools has its own
 * test.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component_types.h"
#include "engine/core/math.h"
#include "runtime/pools/generic_pool/generic_pool.h"
#include "runtime/pools/object_pool/abstract_pool.h"
#include "runtime/pools/object_pool/concrete_pool_objects/example_pool_object.h"
#include "runtime/pools/object_pool/concrete_pools/example_pool.h"
#include "runtime/runtime_content_types.h"
#include "support/engine_fixture.h"

using namespace Vantrel::Runtime::Pools::ObjectPool;
using ConcretePoolObjects::ExamplePoolObject;
using ConcretePools::ExamplePool;
using engine::GameObject;
using engine::Ref;
using Vantrel::Runtime::Pools::GenericPool::GenericPool;

namespace {

// Breaks the contract: goes off without handing itself back.
class PoolsTestLeakyObject : public PoolObject {
public:
    Ref<engine::Rigidbody> Rigidbody() const override { return {}; }
    // The pool is handed over here and dropped, so TurnOff below has nothing to return the object
    // to.
    void Initialize(AbstractPool&) override {}
    void TurnOn() override { gameObject().SetActive(true); }
    void TurnOff() override { gameObject().SetActive(false); }
};

// Any component will do for the generic pool.
class PoolsTestMarker : public engine::Component {};

class PoolsTest : public testing_support::EngineTest {
protected:
    PoolsTest() {
        Vantrel::Runtime::RegisterRuntimeContentTypes();
        // The fixture is constructed anew for each test, while this flag keeps the registration to
        // once per process.
        static std::once_flag once;
        std::call_once(once, [] {
            engine::ComponentTypes::Register<PoolsTestLeakyObject>("PoolsTestLeakyObject");
            engine::ComponentTypes::Register<PoolsTestMarker>("PoolsTestMarker");
        });
    }

    // An inactive template, as prefabs are, placed away from the origin.
    template <typename P>
    Ref<P> Template(const std::string& name) {
        auto object = GameObject::Create(name);
        // A position with three different non-zero values lets a test tell a copy placed like its
        // template from one left at the origin.
        object->transform().SetPosition({3, 4, 5});
        auto poolObject = object->AddComponent<P>();
        object->SetActive(false);
        return poolObject;
    }

    // Builds a pool whose object is off while the component is added and its fields are set, so
    // the template and size are in place before SetActive(true) brings the pool up. Setting them
    // after activation would be too late for the copies made at creation.
    template <typename Pool = AbstractPool>
    Ref<Pool> MakePool(Ref<PoolObject> poolTemplate, int size, const std::string& name = "Pool") {
        auto object = GameObject::Create(name);
        object->SetActive(false);
        auto pool = object->AddComponent<Pool>();
        pool->poolObjectTemplate = poolTemplate;
        pool->poolSize = size;
        object->SetActive(true);
        return pool;
    }
};

TEST_F(PoolsTest, ComponentPoolMakesItsCopiesAtCreationAndHandsThemOutOldestReturnedFirst) {
    Ref<AbstractPool> pool;
    LoadScene([&](engine::Scene&) { pool = MakePool(Template<ExamplePoolObject>("Debris"), 3); });
    ASSERT_EQ(pool->IdleCount(), 3u);
    ASSERT_EQ(pool->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Idle copies are children of the pool object and stay switched off until Get turns them
        // on.
        auto& child = pool->transform().GetChild(i).gameObject();
        EXPECT_FALSE(child.activeSelf());
        EXPECT_FLOAT_EQ(child.transform().position().x, 3);  // template's world placement
    }

    auto a = pool->Get();
    auto b = pool->Get();
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_FALSE(a == b);
    EXPECT_EQ(pool->IdleCount(), 1u);

    // Going off is the way back: each turn-off queues the copy once, at the back.
    b->TurnOff();
    a->TurnOff();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(pool->IdleCount(), 3u);
    // The queue now holds the copy never taken, then b, then a, and the next three Gets follow
    // that order.
    auto third = pool->Get();
    EXPECT_FALSE(third == a || third == b);
    EXPECT_TRUE(pool->Get() == b);
    EXPECT_TRUE(pool->Get() == a);
    EXPECT_EQ(pool->IdleCount(), 0u);
    // Five Gets were served by the original three copies, so nothing new was created.
    EXPECT_EQ(pool->transform().childCount(), 3);
}

TEST_F(PoolsTest, AnEmptyComponentPoolGrowsByOneCopyPerGet) {
    Ref<AbstractPool> pool;
    LoadScene([&](engine::Scene&) { pool = MakePool(Template<ExamplePoolObject>("Debris"), 0); });
    EXPECT_EQ(pool->transform().childCount(), 0);
    // With nothing queued, Get makes a copy under the pool and hands it out at once.
    auto first = pool->Get();
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(pool->transform().childCount(), 1);
    pool->Get();
    EXPECT_EQ(pool->transform().childCount(), 2);
    // Growth makes just the copy that is handed out and leaves no reserve, so two Gets mean two
    // children and none idle.
    EXPECT_EQ(pool->IdleCount(), 0u);
}

TEST_F(PoolsTest, APoolObjectThatDoesNotReturnItselfMakesGetFailInsteadOfReadingAnEmptyQueue) {
    Ref<AbstractPool> pool;
    LoadScene([&](engine::Scene&) { pool = MakePool(Template<PoolsTestLeakyObject>("Leaky"), 2); });
    // Two copies were requested, but a copy enters the queue only when it returns itself on going
    // off, so none is idle.
    EXPECT_EQ(pool->IdleCount(), 0u);
    // Growing does not help either, since the extra copy stays out of the queue too; Get reports
    // that as a logic error.
    EXPECT_THROW(pool->Get(), std::logic_error);
}

TEST_F(PoolsTest, TheFirstLivingExamplePoolIsInstanceAndALaterOneDoesNotReplaceIt) {
    Ref<ExamplePool> first, second;
    LoadScene([&](engine::Scene&) {
        auto poolTemplate = Template<ExamplePoolObject>("Debris");
        first = MakePool<ExamplePool>(poolTemplate, 1, "First");
        second = MakePool<ExamplePool>(poolTemplate, 1, "Second");
    });
    EXPECT_TRUE(ExamplePool::Instance() == first);
    // Switching off and on repeats the enabling step, which must leave Instance alone while the
    // first pool lives.
    second->gameObject().SetActive(false);
    second->gameObject().SetActive(true);
    EXPECT_TRUE(ExamplePool::Instance() == first);

    // Once the first is gone, the next pool to be enabled takes over.
    engine::DestroyImmediate(first->gameObject());
    // Instance is empty although the second pool is already active: a pool claims the place only
    // at the moment it is enabled, hence the toggle that follows.
    EXPECT_FALSE(ExamplePool::Instance());
    second->gameObject().SetActive(false);
    second->gameObject().SetActive(true);
    EXPECT_TRUE(ExamplePool::Instance() == second);
}

TEST_F(PoolsTest, GenericPoolIsLastInFirstOutAndKeepsOneEntryPerObject) {
    Ref<GameObject> parent;
    Ref<PoolsTestMarker> poolTemplate;
    LoadScene([&](engine::Scene&) {
        parent = GameObject::Create("Parent");
        auto object = GameObject::Create("Piece");
        object->transform().SetPosition({1, 2, 3});
        poolTemplate = object->AddComponent<PoolsTestMarker>();
    });
    // The template stays active here, unlike the fixture's, so the check that a copy comes out
    // inactive shows the pool's own doing.
    GenericPool<PoolsTestMarker> pool(3, poolTemplate, &parent->transform());
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool.emptyPoolRefillCount, 10);
    EXPECT_EQ(parent->transform().childCount(), 3);

    auto a = pool.GetFromPool();
    auto b = pool.GetFromPool();
    EXPECT_FALSE(a->gameObject().activeSelf());  // the caller activates
    EXPECT_FLOAT_EQ(a->transform().position().y, 2);
    a->gameObject().SetActive(true);
    b->gameObject().SetActive(true);

    pool.ReturnToPool(a);
    pool.ReturnToPool(b);
    // A second entry for a would let two later callers receive the same object, and the size below
    // would be 4 instead of 3.
    pool.ReturnToPool(a);  // already idle: ignored
    EXPECT_FALSE(a->gameObject().activeSelf());
    // Iteration starts at the top of the stack, so it lists objects in the order GetFromPool would
    // give them: b, a, then the copy never taken.
    std::vector<Ref<PoolsTestMarker>> idle(pool.begin(), pool.end());
    ASSERT_EQ(idle.size(), 3u);
    EXPECT_TRUE(idle[0] == b);
    EXPECT_TRUE(idle[1] == a);
    EXPECT_TRUE(pool.GetFromPool() == b);
    EXPECT_TRUE(pool.GetFromPool() == a);
}

TEST_F(PoolsTest, GenericPoolRefillsByItsCountAndNumbersCopiesOverItsWholeLife) {
    Ref<PoolsTestMarker> poolTemplate;
    LoadScene(
        [&](engine::Scene&) { poolTemplate = GameObject::Create("Piece")->AddComponent<PoolsTestMarker>(); });
    GenericPool<PoolsTestMarker> pool(2, poolTemplate, nullptr, 3);
    std::vector<std::string> names;
    // The constructor makes numbers 0 and 1. The third call finds the stack empty and adds 2, 3
    // and 4, so 4 and 3 come out and 2 remains. Numbering carries on across refills, which keeps
    // the names distinct.
    for (int i = 0; i < 4; ++i) names.push_back(pool.GetFromPool()->gameObject().name);
    // Two from the constructor, taken top first, then the first of a refill of three.
    EXPECT_EQ(names, (std::vector<std::string>{"Piece(Clone): 1", "Piece(Clone): 0", "Piece(Clone): 4",
                                               "Piece(Clone): 3"}));
    EXPECT_EQ(pool.size(), 1u);

    // With no initial copies and a refill count of 0 there is never anything to hand out, so the
    // call throws instead of reading an empty stack.
    GenericPool<PoolsTestMarker> empty(0, poolTemplate, nullptr, 0);
    EXPECT_THROW(empty.GetFromPool(), std::logic_error);
}

}  // namespace
