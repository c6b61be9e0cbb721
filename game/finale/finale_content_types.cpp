/*
 * Makes the finale components known to the content system: each class is registered under a string
 * name, with its settable members and callable methods bound by member pointer. The strings are
 * the link to content files, so changing one cuts off the content that uses it, while a renamed
 * C++ member only needs its pointer changed here.
 */
#include "game/finale/finale_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "game/dance/draggable_target.h"
#include "game/finale/bar_freezer.h"
#include "game/finale/dance_twerk_feeder.h"
#include "game/finale/explosion_demolition.h"
#include "game/finale/forwarder.h"
#include "game/finale/last_challenge_party.h"
#include "game/finale/little_forwarder.h"
#include "game/finale/speed_upper.h"
#include "game/finale/tap_demoloition_controller.h"
#include "game/finale/twerk_power_controller.h"

void RegisterFinaleContentTypes() {
    // Shared by all calls, so repeated calls register nothing twice and concurrent callers wait
    // for the first to finish. If a registration throws, the flag stays unset and the next call
    // starts the list again from Forwarder.
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::content::Register;
        // On a sublevel, forwardSpeed holds until completion: SubLevelsConstructor then overwrites
        // it with kDriveOnSpeed, 20.
        Register<Forwarder>("Forwarder")
            .Field("forwardSpeed", &Forwarder::forwardSpeed)
            .Field("fastForwardDuration", &Forwarder::fastForwardDuration)
            .Field("preFastForwardDelay", &Forwarder::preFastForwardDelay);
        Register<LittleForwarder>("LittleForwarder")
            .Field("fatGuy", &LittleForwarder::fatGuy)
            .Field("duration", &LittleForwarder::duration);
        // No fields to set: the limb layer it reacts to is a constant of the class.
        Register<BarFreezer>("BarFreezer");
        Register<SpeedUpper>("SpeedUpper")
            .Field("speedUp", &SpeedUpper::speedUp)
            .Field("slowDown", &SpeedUpper::slowDown)
            .Field("isVictory", &SpeedUpper::isVictory);
        Register<TwerkPowerController>("TwerkPowerController")
            .Field("TwerkPowerSlider", &TwerkPowerController::TwerkPowerSlider)
            .Field("WinLine", &TwerkPowerController::WinLine)
            .Field("MaxTwerkPower", &TwerkPowerController::MaxTwerkPower)
            .Field("MinTwerkPower", &TwerkPowerController::MinTwerkPower)
            .Field("WinLineLoopsCount", &TwerkPowerController::WinLineLoopsCount);
        // SubLevelsConstructor looks this one up on its own object and disables its WinLine on the
        // third tick, so content has to place both together and fill in WinLine.
        Register<TapDemoloitionController>("TapDemoloitionController")
            .Field("MaxFOV", &TapDemoloitionController::MaxFOV)
            .Field("MinFOV", &TapDemoloitionController::MinFOV)
            .Field("FOVOnTapZoomIn", &TapDemoloitionController::FOVOnTapZoomIn)
            .Field("FOVZoomOut", &TapDemoloitionController::FOVZoomOut)
            .Field("TapPowerSlider", &TapDemoloitionController::TapPowerSlider)
            .Field("WinLine", &TapDemoloitionController::WinLine)
            .Field("AddOnTap", &TapDemoloitionController::AddOnTap)
            .Field("MaxPower", &TapDemoloitionController::MaxPower)
            .Field("MinPower", &TapDemoloitionController::MinPower)
            .Field("TweenDuration", &TapDemoloitionController::TweenDuration)
            .Field("EaseType", &TapDemoloitionController::EaseType)
            .Field("ps1", &TapDemoloitionController::ps1)
            .Field("ps2", &TapDemoloitionController::ps2)
            .Method("TestRun", &TapDemoloitionController::TestRun);
        // Has to sit on the SubLevelsConstructor's object too. StartLastParty is called from there
        // in code and needs no entry here; the two methods below can be reached by name.
        Register<LastChallengeParty>("LastChallengeParty")
            .Field("MainOrbs", &LastChallengeParty::MainOrbs)
            .Field("CameraPositions", &LastChallengeParty::CameraPositions)
            .Field("OrbShowDelay", &LastChallengeParty::OrbShowDelay)
            .Field("TwerkPowerFillSpeed", &LastChallengeParty::TwerkPowerFillSpeed)
            .Field("PreFinishDelay", &LastChallengeParty::PreFinishDelay)
            .Field("ShrinkToScale", &LastChallengeParty::ShrinkToScale)
            .Field("BounceDuration", &LastChallengeParty::BounceDuration)
            .Field("LoopsNumber", &LastChallengeParty::LoopsNumber)
            .Field("EaseType", &LastChallengeParty::EaseType)
            .Method("RepeatHistoryThenActivateOrbs", &LastChallengeParty::RepeatHistoryThenActivateOrbs)
            .Method("FillTwerkPower", &LastChallengeParty::FillTwerkPower);
        Register<DanceTwerkFeeder>("DanceTwerkFeeder")
            .Field("orbs", &DanceTwerkFeeder::orbs)
            .Field("twerkPowerController", &DanceTwerkFeeder::twerkPowerController)
            .Field("powerPerMove", &DanceTwerkFeeder::powerPerMove);
        // The length of pushDirection counts as well as its heading: {0, 2, 0} pushes twice as
        // hard as the default {0, 1, 0}.
        Register<ExplosionDemolition>("ExplosionDemolition")
            .Field("explosion", &ExplosionDemolition::explosion)
            .Field("building", &ExplosionDemolition::building)
            .Field("debrisPool", &ExplosionDemolition::debrisPool)
            .Field("pushDirection", &ExplosionDemolition::pushDirection);
    });
}
