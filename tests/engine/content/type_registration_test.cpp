/*
 * Registers a component and an asset with content fields, and one component with the core alone,
 * then looks them up by name and by type. A component's schema hangs on its core type entry, so
 * both registries must lead to the same object.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/asset_schema.h"
#include "engine/content/component_schema.h"

using namespace engine;
using namespace engine::content;

namespace {

struct Described : Component {
    int level = 0;
};
struct CoreOnly : Component {};
struct Settings : DataAsset {
    int level = 0;
};

TEST(TypeRegistration, ContentFieldsLiveOnTheTypesOneEntryAndRegisteringAgainIsRefused) {
    // Runs once per process, because the registries outlive the test and refuse a second
    // registration.
    static const bool once = [] {
        Register<Described>("RegistrationTestDescribed").Field("level", &Described::level);
        ComponentTypes::Register<CoreOnly>("RegistrationTestCoreOnly");
        RegisterAsset<Settings>("RegistrationTestSettings").Field("level", &Settings::level);
        return true;
    }();
    (void)once;

    const ComponentTypeInfo* info = ComponentTypes::Find("RegistrationTestDescribed");
    ASSERT_TRUE(info && info->schema);
    // The schema points back at the entry that owns it, so the link holds from either side.
    EXPECT_EQ(info->schema->info, info);
    EXPECT_EQ(Schemas::Find("RegistrationTestDescribed"), info->schema.get());
    EXPECT_EQ(Schemas::Find(typeid(Described)), info->schema.get());
    EXPECT_NE(info->schema->Find("level"), nullptr);
    // A type only the core knows is copyable but not something content can name.
    EXPECT_NE(ComponentTypes::Find("RegistrationTestCoreOnly"), nullptr);
    EXPECT_EQ(Schemas::Find("RegistrationTestCoreOnly"), nullptr);

    EXPECT_THROW(Register<Described>("RegistrationTestDescribed"), std::logic_error);
    // A type the core already has cannot be given a schema later by registering it again.
    EXPECT_THROW(Register<CoreOnly>("RegistrationTestCoreOnly"), std::logic_error);
    EXPECT_THROW(RegisterAsset<Settings>("RegistrationTestSettings"), std::logic_error);
    // The type is taken even under an unused name, and the refused name must not stay behind, as
    // the last check shows.
    EXPECT_THROW(RegisterAsset<Settings>("RegistrationTestOther"), std::logic_error);
    EXPECT_EQ(ComponentTypes::Find(typeid(Described))->schema->fields.size(), 1u)
        << "the first entry stays whole";
    EXPECT_EQ(AssetSchemas::Find("RegistrationTestOther"), nullptr);
}

}  // namespace
