// Transform, animator, collection, disposable and layer-mask helpers.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/animator.h"
#include "engine/rx/composite_disposable.h"
#include "runtime/extensions/animator_extensions.h"
#include "runtime/extensions/collection_extensions.h"
#include "runtime/extensions/disposable_extensions.h"
#include "runtime/extensions/layer_mask_extensions.h"
#include "runtime/extensions/transform_extensions.h"
#include "runtime/math/random_f.h"
#include "support/engine_fixture.h"

using namespace engine;
using namespace Vantrel::Runtime::Extensions;

namespace {

class HelperExtensionsTest : public testing_support::EngineTest {
protected:
    // A parent with children A, B, C (and a grandchild under B, which is not a direct child).
    Ref<GameObject> parent_ = GameObject::Create("Parent");
    // Members are initialised in declaration order, so parent_ must stay above its children and b_
    // above the grandchild. The same order fixes the child order A, B, C.
    Ref<GameObject> a_ = GameObject::Create("A", &parent_->transform());
    Ref<GameObject> b_ = GameObject::Create("B", &parent_->transform());
    Ref<GameObject> c_ = GameObject::Create("C", &parent_->transform());
    Ref<GameObject> grandchild_ = GameObject::Create("B1", &b_->transform());

    std::vector<std::string> Names(const std::vector<Ref<Transform>>& list) {
        std::vector<std::string> names;
        // An empty reference becomes a visible mark, so a slot left unwritten shows up in the
        // comparison and is not dereferenced.
        for (auto& t : list) names.push_back(t ? t->gameObject().name : "(none)");
        return names;
    }
};

TEST_F(HelperExtensionsTest, GetAllChildrenListsDirectChildrenInChildOrder) {
    // Moving C to the front makes the child order differ from both creation order and name order,
    // so neither can pass for it.
    c_->transform().SetSiblingIndex(0);
    EXPECT_EQ(Names(TransformExtensions::GetAllChildren(parent_->transform())),
              (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_TRUE(TransformExtensions::GetAllChildren(a_->transform()).empty());

    // The array must have exactly as many slots as there are direct children; the next test covers
    // other sizes.
    std::vector<Ref<Transform>> results(3);
    auto written = TransformExtensions::GetAllChildrenNonAlloc(parent_->transform(), results);
    EXPECT_EQ(written.data(), results.data()) << "the caller's array comes back";
    EXPECT_EQ(Names(results), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(HelperExtensionsTest, GetAllChildrenNonAllocRejectsAWrongSizeBeforeWriting) {
    for (std::size_t size : {4u, 2u, 0u}) {
        // Each slot starts with the grandchild, which is never a direct child of the parent, so
        // even one write before the size check would be seen. The sizes are one too many, one too
        // few, and none.
        std::vector<Ref<Transform>> results(size, Ref<Transform>(grandchild_->transform()));
        EXPECT_THROW(TransformExtensions::GetAllChildrenNonAlloc(parent_->transform(), results),
                     std::out_of_range)
            << size;
        EXPECT_EQ(Names(results), std::vector<std::string>(size, "B1")) << "untouched";
    }
}

TEST_F(HelperExtensionsTest, ResetAllTriggersClearsEveryTrigger) {
    auto controller = std::make_shared<AnimatorController>("Dancer");
    controller->AddState("Idle", 1);
    controller->AddState("Twerk", 1);
    controller->AddTrigger("Go");
    controller->AddTrigger("Stop");
    controller->AddTrigger("Jump");
    auto animator = parent_->AddComponent<Animator>(controller);
    // Two of the three triggers are set and "Stop" is not, so the reset is tried on both states.
    animator->SetTrigger("Go");
    animator->SetTrigger("Jump");
    AnimatorExtensions::ResetAllTriggers(*animator);
    for (const char* trigger : {"Go", "Stop", "Jump"})
        EXPECT_FALSE(animator->IsTriggerSet(trigger)) << trigger;

    auto bare = a_->AddComponent<Animator>();
    EXPECT_NO_THROW(AnimatorExtensions::ResetAllTriggers(*bare)) << "no controller, no triggers";
}

TEST_F(HelperExtensionsTest, RandomIndexCoversTheCollection) {
    // A fixed seed makes the counts below the same on each run.
    Vantrel::Runtime::Math::RandomF::ResetForTests(99);
    const std::vector<char> three{'a', 'b', 'c'};
    std::vector<int> seen(3);
    for (int i = 0; i < 3000; ++i) {
        // The result is an index into the collection, not an element of it.
        const int index = CollectionExtensions::Random(three);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++seen[static_cast<std::size_t>(index)];
    }
    // 3000 draws over three indices average 1000 each with a standard deviation of about 26, so
    // 150 allows nearly six deviations while still catching a neglected index.
    for (int count : seen) EXPECT_NEAR(count, 1000, 150);
    EXPECT_EQ(CollectionExtensions::Random(std::vector<int>{42}), 0);
    // An empty collection has no valid index, so the call throws and returns no number.
    EXPECT_THROW(CollectionExtensions::Random(std::vector<int>{}), std::invalid_argument);
}

TEST_F(HelperExtensionsTest, AddRangeAddsEachDisposableInOrder) {
    std::vector<int> disposed;
    std::vector<Disposable> list;
    // The lambda copies i, so each disposable records its own number when it is disposed.
    for (int i = 0; i < 3; ++i) list.push_back(Disposable::Create([&disposed, i] { disposed.push_back(i); }));
    CompositeDisposable group;
    DisposableExtensions::AddRange(group, list);
    // Uses a braced list where the call above passed a vector. The new entry joins behind the
    // earlier three, which the disposal order 0, 1, 2, 3 confirms.
    DisposableExtensions::AddRange(group, {Disposable::Create([&disposed] { disposed.push_back(3); })});
    EXPECT_EQ(group.count(), 4u);
    group.Dispose();
    EXPECT_EQ(disposed, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(HelperExtensionsTest, ConvertToIntGivesTheLayerOfAMask) {
    struct Case {
        std::int32_t mask;
        // A mask with one bit gives that bit's number: 512 is 2 to the power 9, so 9. With several
        // bits the result is the base-two logarithm brought up to a whole number: 6 lies at about
        // 2.58 and gives 3, and 3 at about 1.58 gives 2. The top bit makes the signed mask
        // negative but must still give 31.
        int layer;
    } cases[] = {{1, 0}, {512, 9}, {4096, 12}, {static_cast<std::int32_t>(0x80000000u), 31}, {6, 3}, {3, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(LayerMaskExtensions::ConvertToInt(LayerMask(c.mask)), c.layer) << c.mask;
    // A mask without bits names no layer, so it is rejected; returning 0 would be confused with
    // layer 0.
    EXPECT_THROW(LayerMaskExtensions::ConvertToInt(LayerMask::Nothing()), std::invalid_argument);
}

}  // namespace
