#include "game/finale/finale_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "game/finale/bar_freezer.h"
#include "game/finale/forwarder.h"
#include "game/finale/little_forwarder.h"
#include "game/finale/speed_upper.h"

void RegisterFinaleContentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        Register<Forwarder>("Forwarder")
            .Field("forwardSpeed", &Forwarder::forwardSpeed)
            .Field("fastForwardDuration", &Forwarder::fastForwardDuration)
            .Field("preFastForwardDelay", &Forwarder::preFastForwardDelay);
        Register<LittleForwarder>("LittleForwarder")
            .Field("fatGuy", &LittleForwarder::fatGuy)
            .Field("duration", &LittleForwarder::duration);
        Register<BarFreezer>("BarFreezer");
        Register<SpeedUpper>("SpeedUpper")
            .Field("speedUp", &SpeedUpper::speedUp)
            .Field("slowDown", &SpeedUpper::slowDown)
            .Field("isVictory", &SpeedUpper::isVictory);
    });
}
