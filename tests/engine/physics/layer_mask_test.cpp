/*
 * Checks how layer numbers, layer names and bit masks convert into one another. The names sit in a
 * static table that tests change through LayerNames and read back through LayerMask. The fixture's
 * destructor restores the built-in names, so a rename in one test does not reach the next.
 */
#include "engine/physics/layer_mask.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "engine/physics/layer_names.h"

namespace {

using engine::LayerMask;
using engine::LayerNames;

class LayerMaskTest : public ::testing::Test {
protected:
    ~LayerMaskTest() override { LayerNames::Reset(); }
};

TEST_F(LayerMaskTest, BuiltInNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("LookAtableLayer"), 9);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::LayerToName(4), "");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);

    // Layer n is bit n: layer 9 gives 1 << 9 = 512, and adding layer 0 gives 512 + 1 = 513.
    EXPECT_EQ(LayerMask::GetMask("LookAtableLayer").value, 512);
    EXPECT_EQ(LayerMask::GetMask("Default", "LookAtableLayer").value, 513);
    EXPECT_EQ(LayerMask::GetMask().value, 0);
    EXPECT_THROW(LayerMask::GetMask("Default", "Nope"), std::invalid_argument);
    EXPECT_THROW(LayerMask::LayerToName(32), std::out_of_range);
}

TEST_F(LayerMaskTest, TopLayerAndMembership) {
    const LayerMask top = LayerMask::FromLayer(31);
    EXPECT_LT(top.value, 0);  // bit 31 of a signed mask
    EXPECT_TRUE(top.Contains(31));
    EXPECT_FALSE(top.Contains(30));
    // Layers run from 0 to 31, so a number outside that range is in no mask, not even the full
    // one.
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    EXPECT_FALSE(LayerMask::Everything().Contains(-1));
    const LayerMask fromInt = 4096;  // plain numbers are masks
    EXPECT_TRUE(fromInt.Contains(12));
    EXPECT_THROW(LayerMask::FromLayer(-1), std::out_of_range);
}

TEST_F(LayerMaskTest, ContentCanNameLayers) {
    LayerNames::Set(12, "Player");
    EXPECT_EQ(LayerMask::GetMask("Player").value, 4096);
    EXPECT_THROW(LayerNames::Set(13, "Player"), std::invalid_argument);
    LayerNames::Set(12, "Player");  // renaming a layer to its own name is fine
    LayerNames::Set(12, "");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    std::array<std::string, LayerNames::kCount> project{};
    project[0] = "Default";
    project[4] = "UI";  // moves a name between layers
    project[9] = "Crowd";
    // Assign replaces the whole table, so layer 5, left empty in the array, has no name
    // afterwards.
    LayerNames::Assign(project);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 4);
    EXPECT_EQ(LayerMask::LayerToName(5), "");
    project[12] = "Crowd";
    // Layer 9 already holds this name, so the duplicate on 12 is refused and the earlier table
    // stays whole.
    EXPECT_THROW(LayerNames::Assign(project), std::invalid_argument);
    EXPECT_EQ(LayerMask::NameToLayer("Crowd"), 9);  // unchanged
    LayerNames::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("LookAtableLayer"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Crowd"), -1);
}

}  // namespace
