/*
 * Registers the runtime's assets, components and enum names for content files, then the resets of
 * its static state. The entry point registers the service types itself and calls the sub-areas'
 * own register functions for the rest. One once_flag covers the whole sequence, so a second call
 * does nothing.
 */
#include "runtime/runtime_content_types.h"

#include <mutex>

#include "engine/content/asset_schema.h"
#include "engine/content/component_schema.h"
#include "engine/content/enum_names.h"
#include "engine/core/static_state.h"
#include "runtime/components/components_content_types.h"
#include "runtime/debug_tools/development_build.h"
#include "runtime/destructible_building/destructible_building_content_types.h"
#include "runtime/effects/particle_effect_switch.h"
#include "runtime/pools/pools_content_types.h"
#include "runtime/service/analytics/vantrel_analytics.h"
#include "runtime/service/config_service.h"
#include "runtime/service/container_service.h"
#include "runtime/service/example/example_script.h"
#include "runtime/service/example/some_settings1.h"
#include "runtime/service/example/some_settings2.h"
#include "runtime/service/example/test_container.h"
#include "runtime/service/level_service.h"
#include "runtime/service/settings_container.h"
#include "runtime/slow_motion/slow_motion_content_types.h"

namespace Vantrel::Runtime {

namespace {

// The framework's process-wide fields, back to their first values between scenarios.
void RegisterRuntimeStaticResets() {
    using engine::StaticState;
    // Returns the scene index, level counter and last started level to -1, 1 and 0.
    StaticState::Register([] { Service::LevelService::ResetStaticState(); });
    // Drops the settings copies without saving them, unlike ConfigService's OnDestroy.
    StaticState::Register([] { Service::ConfigService::ResetForTests(); });
    StaticState::Register([] { DebugTools::DevelopmentBuild::ResetForTests(); });
    // EventParameters returns a reference, so this empties the shared map itself and not a copy.
    StaticState::Register([] { Code::Runtime::Analytics::VantrelAnalytics::EventParameters().clear(); });
}

}  // namespace

void RegisterRuntimeContentTypes() {
    // Callers arriving during the first run wait until it has finished, and a run that ends in an
    // exception leaves the flag open for another try.
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        using engine::content::RegisterAsset;
        using namespace Service;
        using namespace Service::Example;
        // Data assets go through RegisterAsset, components through Register. The text given to
        // Field is the content name and need not follow the member's spelling rules, as "sources"
        // and "Text" show.
        RegisterAsset<SettingsContainer>("SettingsContainer").Field("sources", &SettingsContainer::sources);
        RegisterAsset<SomeSettings1>("SomeSettings1").Field("Text", &SomeSettings1::Text);
        RegisterAsset<SomeSettings2>("SomeSettings2").Field("Text", &SomeSettings2::Text);
        Register<ConfigService>("ConfigService")
            .Field("settingsContainer", &ConfigService::settingsContainer);
        Register<ContainerService>("ContainerService").Field("container", &ContainerService::container);
        // Has no fields to set; it gets its text from ConfigService at run time.
        Register<TestContainer>("TestContainer");
        Register<ExampleScript>("ExampleScript").Field("_buttonNextLevel", &ExampleScript::_buttonNextLevel);
        using Effects::GlobalEffect;
        // The names are paired by hand, so a value added to GlobalEffect gets no name here until a
        // pair is added.
        engine::content::RegisterEnum<GlobalEffect>(
            "GlobalEffect", {{"NotReceivingEffectMessages", GlobalEffect::NotReceivingEffectMessages},
                             {"SpeedLanes", GlobalEffect::SpeedLanes},
                             {"Confetti", GlobalEffect::Confetti},
                             {"Test", GlobalEffect::Test}});
        Register<Effects::ParticleEffectSwitch>("ParticleEffectSwitch")
            .Field("globalEffectName", &Effects::ParticleEffectSwitch::globalEffectName);
        Components::RegisterComponentsContentTypes();
        // The pool and slow-motion functions each hold a once_flag of their own, so calling them
        // inside this call_once cannot block on the flag already in use.
        Pools::RegisterPoolsContentTypes();
        DestructibleBuilding::RegisterDestructibleBuildingContentTypes();
        SlowMotion::RegisterSlowMotionContentTypes();
        // Inside the once block, so this list of resets is registered a single time.
        RegisterRuntimeStaticResets();
    });
}

}  // namespace Vantrel::Runtime
