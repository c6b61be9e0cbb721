/*
 * Registers the settings, the debris creator and the debris piece with the content system under
 * the type names that content files use. Only the settings expose fields.
 */
#include "runtime/destructible_building/destructible_building_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "runtime/destructible_building/debris_creator.h"
#include "runtime/destructible_building/debris_pool_object.h"
#include "runtime/destructible_building/destructible_building_settings.h"
#include "runtime/utility/range_field_codecs.h"

namespace Vantrel::Runtime::DestructibleBuilding {

void RegisterDestructibleBuildingContentTypes() {
    static std::once_flag once;
    // Repeated or concurrent calls register once, and a concurrent caller waits until the
    // registration has finished.
    std::call_once(once, [] {
        using engine::content::Register;
        using Messages::DestructibleBuildingSettings;
        // These strings are the keys by which content refers to the type and its fields, so
        // renaming one also means changing the content that uses it.
        Register<DestructibleBuildingSettings>("DestructibleBuildingSettings")
            .Field("cubeSize", &DestructibleBuildingSettings::cubeSize)
            .Field("pushForce", &DestructibleBuildingSettings::pushForce)
            .Field("singlePushForce", &DestructibleBuildingSettings::singlePushForce);
        // Everything it keeps is worked out at start or given through SetPool.
        Register<Messages::DebrisCreator>("DebrisCreator");
        // It has no fields to set: the piece looks up its own body and receives its pool through
        // Initialize.
        Register<Code::Vantrel::DestructibleBuilding::Runtime::DebrisPoolObject>("DebrisPoolObject");
    });
}

}  // namespace Vantrel::Runtime::DestructibleBuilding
