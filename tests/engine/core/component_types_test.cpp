/*
 * Registers one component type, then tries to reuse its type, its name and both, and checks that
 * each attempt throws and leaves the registry as it was.
 */
#include "engine/core/component_types.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

struct Registered : Component {};
struct Impostor : Component {};

TEST(ComponentTypes, OneEntryPerTypeAndNameAndASecondRegistrationOfEitherIsRefused) {
    static ComponentTypeInfo& info = ComponentTypes::Register<Registered>("TypesTestRegistered");
    EXPECT_EQ(ComponentTypes::Find(typeid(Registered)), &info);
    EXPECT_EQ(ComponentTypes::Find("TypesTestRegistered"), &info);
    ASSERT_TRUE(info.create && info.clone && info.findOn);

    // Compared with the count afterwards rather than a fixed number, since other tests in the same
    // program may have registered types too.
    const std::size_t before = ComponentTypes::All().size();
    EXPECT_THROW(ComponentTypes::Register<Registered>("TypesTestRegistered"), std::logic_error);
    EXPECT_THROW(ComponentTypes::Register<Registered>("TypesTestOtherName"), std::logic_error);
    EXPECT_THROW(ComponentTypes::Register<Impostor>("TypesTestRegistered"), std::logic_error);
    EXPECT_EQ(ComponentTypes::All().size(), before) << "a refused registration leaves no entry";
    EXPECT_EQ(ComponentTypes::Find(typeid(Impostor)), nullptr);
    EXPECT_EQ(ComponentTypes::Find("TypesTestOtherName"), nullptr);
}

}  // namespace
