// GetComponent and Ref::As remember each dynamic type's answer: the remembered answer must be
// the cast's own, with the base's offset kept, for hits and misses alike, however the types
// interleave.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

struct LookupShaped : Component {};
struct LookupRound final : LookupShaped {};
struct LookupSquare final : LookupShaped {};
// A second base puts the interface at a non-zero offset inside the component.
struct LookupTagged {
    virtual ~LookupTagged() = default;
    int tag = 7;
};
struct LookupTaggedSquare final : LookupShaped, LookupTagged {};

using ComponentLookupTest = testing_support::EngineTest;

TEST_F(ComponentLookupTest, TypeLookupsAnswerAsTheCastWouldForHitsMissesBasesAndOffsetInterfaces) {
    LoadScene([](Scene&) {});
    auto a = GameObject::Create("A");
    auto round = a->AddComponent<LookupRound>();
    auto b = GameObject::Create("B");
    auto square = b->AddComponent<LookupSquare>();
    auto tagged = b->AddComponent<LookupTaggedSquare>();
    // Twice over, so the second round is answered from what the first remembered.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(a->GetComponent<LookupShaped>(), round);
        EXPECT_EQ(a->GetComponent<LookupRound>(), round);
        EXPECT_FALSE(a->GetComponent<LookupSquare>());
        EXPECT_EQ(b->GetComponent<LookupShaped>(), square);
        EXPECT_EQ(b->GetComponents<LookupSquare>().size(), 1u);
        EXPECT_EQ(b->GetComponents<LookupShaped>().size(), 2u);
        std::vector<LookupTagged*> seen;
        b->ForEachComponent<LookupTagged>([&](LookupTagged& t) { seen.push_back(&t); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], static_cast<LookupTagged*>(tagged.get()));
        EXPECT_EQ(seen[0]->tag, 7);
        a->ForEachComponent<LookupTagged>(
            [&](LookupTagged&) { ADD_FAILURE() << "a has no tagged component"; });
        EXPECT_EQ(Ref<Component>(tagged).As<LookupSquare>(), nullptr);
        EXPECT_EQ(Ref<Component>(tagged).As<LookupTaggedSquare>(), tagged);
        EXPECT_FALSE(Ref<Component>(round).As<LookupSquare>());
        EXPECT_EQ(Ref<Component>(round).As<LookupRound>(), round);
    }
    Destroy(*round);
    Frames(1);
    EXPECT_FALSE(a->GetComponent<LookupShaped>()) << "a destroyed component is not found";
    EXPECT_FALSE(Ref<Component>(round).As<LookupRound>()) << "nor read through a handle";
}

}  // namespace
