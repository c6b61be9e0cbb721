#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

class TransformCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        LoadScene([](Scene&) {});
        root = GameObject::Create("Root");
        middle = GameObject::Create("Middle", &root->transform());
        leaf = GameObject::Create("Leaf", &middle->transform());
        other = GameObject::Create("Other");
        middle->transform().SetLocalPosition({0, 1, 0});
        leaf->transform().SetLocalPosition({0, 0, 1});
        other->transform().SetPosition({0, 10, 0});
        // Read everything once, so every cache is warm before the change under test.
        (void)leaf->transform().position();
        (void)leaf->activeInHierarchy();
    }

public:
    Ref<GameObject> root, middle, leaf, other;
};

// Each change anywhere above the leaf shows in the leaf's world pose on the very next read,
// and moves the leaf's pose count; a change beside it leaves the count alone.
TEST_F(TransformCacheTest, AChangeAboveShowsInTheNextReadAndMovesThePoseCount) {
    struct Case {
        std::string name;
        std::function<void(TransformCacheTest&)> change;
        Vector3 leafPosition;
        bool leafCountMoves;
    };
    const Case cases[] = {
        {"root moved",
         [](auto& f) {
             f.root->transform().SetPosition({5, 0, 0});
         },
         {5, 1, 1},
         true},
        {"root turned",
         [](auto& f) { f.root->transform().SetLocalRotation(AngleAxis(90, kUp)); },
         {1, 1, 0},
         true},
        {"middle scaled",
         [](auto& f) {
             f.middle->transform().SetLocalScale({1, 1, 3});
         },
         {0, 1, 3},
         true},
        {"middle reparented, local kept",
         [](auto& f) { f.middle->transform().SetParent(&f.other->transform(), false); },
         {0, 11, 1},
         true},
        {"leaf translated",
         [](auto& f) {
             f.leaf->transform().Translate({0, 2, 0});
         },
         {0, 3, 1},
         true},
        // The leaf's own matrix is kept while only a parent moves: its own turn and scale
        // must still show after a read and a move above.
        {"leaf turned and read, then the root moved",
         [](auto& f) {
             f.leaf->transform().SetLocalRotation(AngleAxis(30, kRight));
             (void)f.leaf->transform().position();
             f.root->transform().SetPosition({5, 0, 0});
         },
         {5, 1, 1},
         true},
        {"leaf scaled and read, then the root moved",
         [](auto& f) {
             f.leaf->transform().SetLocalScale({2, 1, 1});
             (void)f.leaf->transform().position();
             f.root->transform().SetPosition({5, 0, 0});
         },
         {5, 1, 1},
         true},
        {"a sibling tree moved",
         [](auto& f) {
             f.other->transform().SetPosition({9, 9, 9});
         },
         {0, 1, 1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto before = leaf->transform().poseVersion();
        c.change(*this);
        ExpectNear(leaf->transform().position(), c.leafPosition);
        EXPECT_EQ(leaf->transform().poseVersion() != before, c.leafCountMoves);
        // Asking twice gives the same answer: the first read cached what it found.
        ExpectNear(leaf->transform().position(), c.leafPosition);
        EXPECT_EQ(leaf->transform().localToWorldMatrix(),
                  middle->transform().localToWorldMatrix() *
                      (glm::translate(Matrix4(1.f), leaf->transform().localPosition()) *
                       glm::mat4_cast(leaf->transform().localRotation()) *
                       glm::scale(Matrix4(1.f), leaf->transform().localScale())));
    }
}

TEST_F(TransformCacheTest, TwoChangesWithoutAReadBetweenBothShow) {
    root->transform().SetPosition({1, 0, 0});
    middle->transform().SetLocalPosition({0, 2, 0});
    ExpectNear(leaf->transform().position(), {1, 2, 1});
    // Reading the middle first cleans it but must leave the leaf to be worked out again.
    root->transform().SetPosition({2, 0, 0});
    ExpectNear(middle->transform().position(), {2, 2, 0});
    ExpectNear(leaf->transform().position(), {2, 2, 1});
}

// What a watcher does at each look: take everything off the list.
struct TransformCacheWatcher final : PoseWatcher {
    std::vector<void*> gone;
    void TransformGone(void* user) override { gone.push_back(user); }
    std::vector<Transform*> Look() {
        std::vector<Transform*> seen = changed;
        for (Transform* t : changed)
            if (t) t->Unlist();
        changed.clear();
        return seen;
    }
};

// A watcher's list: each watched transform once per look, for a change of its own or above
// it, even when game code read (and so cleaned) poses in between; a destroyed one leaves a
// null and tells the watcher.
TEST_F(TransformCacheTest, AWatchedTransformListsItselfOncePerLookWhateverChangedAbove) {
    TransformCacheWatcher watcher;
    int leafNote = 0, middleNote = 0;
    Transform* leafT = &leaf->transform();
    Transform* middleT = &middle->transform();
    leafT->Watch(&watcher, &leafNote);
    middleT->Watch(&watcher, &middleNote);
    EXPECT_EQ(leafT->watchUser(), &leafNote);
    using List = std::vector<Transform*>;
    EXPECT_EQ(watcher.Look(), (List{leafT, middleT}));  // listed from the start
    EXPECT_EQ(watcher.Look(), List{});
    root->transform().SetPosition({1, 0, 0});
    root->transform().SetPosition({2, 0, 0});
    leafT->SetLocalPosition({0, 0, 2});
    EXPECT_EQ(watcher.Look(), (List{middleT, leafT}));
    // The middle read cleans the middle, not the leaf; the next change above must still list
    // the leaf.
    other->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(watcher.Look(), List{});
    root->transform().SetPosition({3, 0, 0});
    (void)middleT->position();
    EXPECT_EQ(watcher.Look(), (List{middleT, leafT}));
    middleT->SetParent(&other->transform());
    EXPECT_EQ(watcher.Look(), (List{middleT, leafT}));
    ExpectNear(leafT->position(), {3, 1, 2});
    // Unwatched: never listed again.
    middleT->Watch(nullptr, nullptr);
    other->transform().SetPosition({0, 5, 0});
    EXPECT_EQ(watcher.Look(), (List{leafT}));
    root->transform().SetPosition({0, 0, 0});
    leafT->SetLocalPosition({0, 0, 0});
    DestroyImmediate(*leaf);
    Frames(1);  // the object's memory goes at the end of the frame
    EXPECT_EQ(watcher.changed, (List{nullptr}));
    EXPECT_EQ(watcher.gone, (std::vector<void*>{&leafNote}));
}

// Setting what is already there is no change: nothing below is listed and no count moves.
// A real change right after still shows.
TEST_F(TransformCacheTest, ASetterGivenTheSameValueChangesNothing) {
    struct Case {
        std::string name;
        std::function<void(Transform&)> same;
    };
    const Case cases[] = {
        {"local position", [](Transform& t) { t.SetLocalPosition(t.localPosition()); }},
        {"local rotation", [](Transform& t) { t.SetLocalRotation(t.localRotation()); }},
        {"local scale", [](Transform& t) { t.SetLocalScale(t.localScale()); }},
        {"world position of a root", [](Transform& t) { t.SetPosition(t.position()); }},
        {"world rotation of a root", [](Transform& t) { t.SetRotation(t.rotation()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TransformCacheWatcher watcher;
        Transform& leafT = leaf->transform();
        leafT.Watch(&watcher, nullptr);
        (void)watcher.Look();
        root->transform().SetLocalRotation(AngleAxis(30, kUp));
        (void)watcher.Look();
        const auto before = leafT.poseVersion();
        c.same(root->transform());
        EXPECT_EQ(watcher.Look(), std::vector<Transform*>{});
        EXPECT_EQ(leafT.poseVersion(), before);
        root->transform().Translate({1, 0, 0}, false);
        EXPECT_EQ(watcher.Look(), std::vector<Transform*>{&leafT});
        EXPECT_NE(leafT.poseVersion(), before);
        leafT.Watch(nullptr, nullptr);
    }
}

// Two watchers, one of which never looks, keep each other's transforms listed. A watched tree
// moved in below them must still be listed by the next change above, every time.
TEST_F(TransformCacheTest, AWatchedTreeMovedUnderAnotherWatchersListedTreeIsListedByChangesAbove) {
    TransformCacheWatcher idle, looking;
    middle->transform().Watch(&idle, nullptr);
    root->transform().SetPosition({1, 0, 0});  // lists the middle for the idle watcher
    auto branch = GameObject::Create("Branch", &root->transform());
    Transform& moved = other->transform();
    moved.Watch(&looking, nullptr);
    (void)looking.Look();
    moved.SetParent(&branch->transform(), false);
    EXPECT_EQ(looking.Look(), std::vector<Transform*>{&moved});
    for (int i = 0; i < 2; ++i) {
        root->transform().SetPosition({2.f + static_cast<float>(i), 0, 0});
        EXPECT_EQ(looking.Look(), std::vector<Transform*>{&moved});
        ExpectNear(moved.position(), {2.f + static_cast<float>(i), 10, 0});
    }
    middle->transform().Watch(nullptr, nullptr);
    moved.Watch(nullptr, nullptr);
}

// A transform that lists for its subtree stands for every watched transform below it: a
// change there or above lists it alone; its tree's scale count moves with scales only; turned
// off (or unwatched) it lists what is below, and the transforms below list themselves again.
TEST_F(TransformCacheTest, ASubtreeListingTransformIsListedAloneForChangesBelowIt) {
    TransformCacheWatcher watcher;
    Transform* middleT = &middle->transform();
    Transform* leafT = &leaf->transform();
    using List = std::vector<Transform*>;
    middleT->SetListsForSubtree(true);
    (void)watcher.Look();
    leafT->Watch(&watcher, nullptr);
    (void)watcher.Look();
    leafT->SetLocalPosition({0, 0, 3});
    EXPECT_EQ(watcher.Look(), List{leafT});  // not honoured while it is not watched itself
    middleT->Watch(&watcher, nullptr);
    (void)watcher.Look();
    leafT->SetLocalPosition({0, 0, 4});
    leafT->SetLocalRotation(AngleAxis(20, kUp));
    EXPECT_EQ(watcher.Look(), List{middleT});
    root->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(watcher.Look(), List{middleT});
    const auto scale = leafT->treeScaleVersion();
    leafT->SetLocalPosition({0, 0, 5});
    EXPECT_EQ(leafT->treeScaleVersion(), scale);
    leafT->SetLocalScale({2, 2, 2});
    EXPECT_NE(leafT->treeScaleVersion(), scale);
    EXPECT_EQ(watcher.Look(), List{middleT});
    // An outer one wins over an inner one.
    root->transform().SetListsForSubtree(true);
    root->transform().Watch(&watcher, nullptr);
    (void)watcher.Look();
    leafT->SetLocalPosition({0, 0, 6});
    EXPECT_EQ(watcher.Look(), List{&root->transform()});
    root->transform().Watch(nullptr, nullptr);
    EXPECT_EQ(watcher.Look(), (List{middleT, leafT}));  // what was below it may have moved
    leafT->SetLocalPosition({0, 0, 7});
    EXPECT_EQ(watcher.Look(), List{middleT});
    middleT->SetListsForSubtree(false);
    EXPECT_EQ(watcher.Look(), (List{middleT, leafT}));
    leafT->SetLocalPosition({0, 0, 8});
    EXPECT_EQ(watcher.Look(), List{leafT});
    ExpectNear(leafT->position(), {1, 1, 8});
    leafT->Watch(nullptr, nullptr);
    middleT->Watch(nullptr, nullptr);
}

// A subtree-listing transform notes which one transform below it changed since its watcher
// took it off: none for its own or a parent's change, the one below, itself for several.
TEST_F(TransformCacheTest, ASubtreeListingTransformNotesTheOneTransformBelowThatChanged) {
    TransformCacheWatcher watcher;
    Transform* rootT = &root->transform();
    Transform* middleT = &middle->transform();
    Transform* leafT = &leaf->transform();
    leafT->Watch(&watcher, nullptr);
    middleT->Watch(&watcher, nullptr);
    middleT->SetListsForSubtree(true);
    EXPECT_EQ(middleT->changedBelow(), middleT);  // a new cover knows nothing of before
    (void)watcher.Look();
    EXPECT_EQ(middleT->changedBelow(), nullptr);
    middleT->SetLocalPosition({0, 2, 0});
    rootT->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(middleT->changedBelow(), nullptr);
    (void)watcher.Look();
    leafT->SetLocalPosition({0, 0, 2});
    leafT->SetLocalRotation(AngleAxis(10, kUp));
    EXPECT_EQ(middleT->changedBelow(), leafT);
    (void)watcher.Look();
    auto second = GameObject::Create("Second", middleT);
    second->transform().Watch(&watcher, nullptr);
    (void)watcher.Look();
    leafT->SetLocalPosition({0, 0, 3});
    second->transform().SetLocalPosition({0, 0, 1});
    EXPECT_EQ(middleT->changedBelow(), middleT);
    second->transform().Watch(nullptr, nullptr);
    leafT->Watch(nullptr, nullptr);
    middleT->Watch(nullptr, nullptr);
}

TEST_F(TransformCacheTest, ActiveInHierarchyFollowsFlagsParentsAndDestruction) {
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    leaf->transform().SetParent(&other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    leaf->transform().SetParent(&middle->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    middle->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());  // the middle is still off
    middle->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    auto created = GameObject::Create("Late", &leaf->transform());
    root->SetActive(false);
    EXPECT_FALSE(created->activeInHierarchy());
    root->SetActive(true);
    // Its memory lasts until the end of the frame; the object itself is gone from the hierarchy.
    GameObject* raw = leaf.TryGet();
    DestroyImmediate(*leaf);
    EXPECT_FALSE(raw->activeInHierarchy());
    EXPECT_TRUE(middle->activeInHierarchy());
}

}  // namespace
