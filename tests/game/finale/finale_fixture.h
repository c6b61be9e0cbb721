/*
 * Builds the scene that the finale tests share, and the test base class that drives it.
 * BuildFinale creates the objects, wires their fields and returns a Finale full of references;
 * FinaleTest::Load runs it inside LoadScene, keeps the result in f_ and starts counting wins. A
 * test calls Load, changes the fields it cares about, runs one Frame so the components start, and
 * then drives the finale through the party or Operate. Input goes in through Press, Release and
 * TapFrame, and results are read back from the components held in f_.
 */
#pragma once
// A finale built in code: "FatGuy" with the sublevel conductor (its camera counter at 4),
// the tap demolition, the last challenge party, the twerk meter and the speed-up; the finale
// cameras "CM vcam3" and "CM vcam4.5" (with noise), "BigBoom", the tap hint "TapTapTap", a
// "Crowd" with one renderer, and a "HUD" whose child 3 holds ten widgets.
#include <string>
#include <vector>

#include "../dance/orb_marker_fixture.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/rx/disposable.h"
#include "engine/rx/message_broker.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/dance/draggable_target.h"
#include "game/dance/sub_levels_constructor.h"
#include "game/dance/ui_to_object_follower.h"
#include "game/finale/dance_twerk_feeder.h"
#include "game/finale/last_challenge_party.h"
#include "game/finale/speed_upper.h"
#include "game/finale/tap_demoloition_controller.h"
#include "game/finale/twerk_power_controller.h"
#include "runtime/service/messages/end_game_message.h"
#include "support/engine_fixture.h"

namespace finale_test {

using namespace engine;

// A power of two is exact in binary floating point, so summed frame times do not drift: 32 frames
// are exactly 0.5 s.
constexpr double kFinaleFrame = 1.0 / 64.0;
// The camera that the party or the victory brings forward is expected at this counter plus one, so
// at 5.
constexpr int kCameraCounter = 4;

// References into the loaded scene. The tap, party, twerk and speed-up components all sit on
// fatGuy, so they share its lifetime.
struct Finale {
    Ref<GameObject> fatGuy;
    Ref<TapDemoloitionController> tap;
    Ref<LastChallengeParty> party;
    Ref<TwerkPowerController> twerk;
    Ref<SpeedUpper> speedUpper;
    Ref<VirtualCamera> vcam3;
    Ref<CameraNoise> noise;
    // The order matters, because tests index into it: 0 is a filler camera, 1 is vcam3 for the
    // party and 2 is the victory camera.
    std::vector<Ref<VirtualCamera>> cameras;  // CameraPositions
    Ref<ParticleSystem> bigBoom, ps1, ps2;
    Ref<Text> hint;
    Ref<MeshRenderer> crowdRenderer;
    Ref<Transform> widgets;  // HUD child 3
    std::vector<Ref<DraggableTarget>> orbs;
    std::vector<Ref<UIToObjectFollower>> followers;
};

// Play on awake is off, so isPlaying() can only turn true when the code under test starts the
// effect. Looping keeps it playing until a test gets round to looking.
inline Ref<ParticleSystem> FinaleEffect(const std::string& name) {
    auto system = GameObject::Create(name)->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.loop = true;
    return system;
}

inline Ref<Text> FinaleText(const std::string& name, Transform& parent) {
    auto object = GameObject::Create(name, &parent);
    object->AddComponent<RectTransform>();
    return object->AddComponent<Text>();
}

inline Ref<Slider> FinaleSlider(const std::string& name, Transform& parent) {
    auto object = GameObject::Create(name, &parent);
    object->AddComponent<RectTransform>();
    return object->AddComponent<Slider>();
}

// Everything of the table above; `orbCount` orbs under the dancer with sprite orbs on the HUD.
inline Finale BuildFinale(int orbCount = 0) {
    Finale f;
    auto cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 3, 10});
    cam->AddComponent<Camera>();

    auto hud = GameObject::Create("HUD");
    hud->AddComponent<Canvas>();
    // These three take child indices 0 to 2, so they must be created before "Widgets" for it to
    // land on index 3.
    for (int i = 0; i < 3; ++i) GameObject::Create("Screen" + std::to_string(i), &hud->transform());
    f.widgets = GameObject::Create("Widgets", &hud->transform())->transform();
    // The victory test tells widgets apart by child index: 0 to 6 stay active and 7 to 9 are
    // switched off.
    for (int i = 0; i < 10; ++i)
        GameObject::Create("Widget" + std::to_string(i), f.widgets.get())->AddComponent<RectTransform>();
    f.hint = FinaleText("TapTapTap", hud->transform());
    auto crowd = GameObject::Create("Crowd");
    f.crowdRenderer = GameObject::Create("CrowdDancer", &crowd->transform())->AddComponent<MeshRenderer>();

    auto vcam3 = GameObject::Create("CM vcam3");
    f.vcam3 = vcam3->AddComponent<VirtualCamera>();
    f.vcam3->lens.fieldOfView = 60;
    auto vcam45 = GameObject::Create("CM vcam4.5");
    auto victoryCamera = vcam45->AddComponent<VirtualCamera>();
    f.noise = vcam45->AddComponent<CameraNoise>();
    // Starting from zero means that any later shake comes from a tap.
    f.noise->amplitudeGain = 0;
    auto unused = GameObject::Create("CM vcam0")->AddComponent<VirtualCamera>();
    f.cameras = {unused, f.vcam3, victoryCamera};
    // Equal priorities below the counter, so a raised camera stands out clearly.
    for (auto& c : f.cameras) c->SetPriority(0);
    f.bigBoom = FinaleEffect("BigBoom");
    // Undoes the looping that FinaleEffect switches on, since the explosion is a single burst.
    f.bigBoom->main.loop = false;
    f.ps1 = FinaleEffect("Sparkles");
    f.ps2 = FinaleEffect("Flames");

    f.fatGuy = GameObject::Create("FatGuy");
    for (int i = 0; i < orbCount; ++i) {
        // Orbs stand one unit apart along x at height 1, so orb 2 is given {2, 1, 0}, the point
        // where its recording in the replay test begins.
        auto built = orb_marker_test::BuildOrbWithMarker("Orb" + std::to_string(i), f.fatGuy->transform(),
                                                         {static_cast<float>(i), 1, 0}, hud->transform());
        // Both lists grow together, so followers[i] is the marker of orbs[i].
        f.orbs.push_back(built.orb);
        f.followers.push_back(built.marker);
    }
    auto constructor = f.fatGuy->AddComponent<SubLevelsConstructor>();
    constructor->_cameraPriorityCounter = kCameraCounter;
    constructor->SetEnabled(false);  // no sublevels: only its counter takes part
    f.tap = f.fatGuy->AddComponent<TapDemoloitionController>();
    f.tap->MaxFOV = 60;
    f.tap->MinFOV = 40;
    // With these values a tap takes 3 degrees off and each frame gives 0.5 back. Tapping on every
    // frame therefore narrows the view by 2.5 a frame until it stops at MinFOV.
    f.tap->FOVOnTapZoomIn = 3;
    f.tap->FOVZoomOut = 0.5f;
    // Ten taps take the bar from 0 to 100.
    f.tap->AddOnTap = 10;
    f.tap->MinPower = 0;
    f.tap->MaxPower = 100;
    f.tap->TapPowerSlider = FinaleSlider("TapPowerBar", hud->transform());
    // Hidden at first, so a test can see that starting the taps is what shows it.
    f.tap->TapPowerSlider->gameObject().SetActive(false);
    f.tap->WinLine = FinaleText("TapWinLine", hud->transform());
    f.tap->ps1 = {f.ps1};
    f.tap->ps2 = {f.ps2};
    f.party = f.fatGuy->AddComponent<LastChallengeParty>();
    f.party->CameraPositions = f.cameras;
    f.party->MainOrbs = f.orbs;
    f.twerk = f.fatGuy->AddComponent<TwerkPowerController>();
    f.twerk->TwerkPowerSlider = FinaleSlider("TwerkBar", hud->transform());
    f.twerk->WinLine = FinaleText("TwerkWinLine", hud->transform());
    f.speedUpper = f.fatGuy->AddComponent<SpeedUpper>();
    // One tap lifts the time scale from 1 to 1.5, and four frames of 0.125, the tap's own frame
    // included, bring it back to 1. Both steps are exact in binary, so the sums are too.
    f.speedUpper->speedUp = 0.5f;
    f.speedUpper->slowDown = 0.125f;
    return f;
}

class FinaleTest : public testing_support::EngineTest {
protected:
    // May be called several times in one test, each time with a new scene and a new f_. The win
    // count and wonAt_ carry over, since nothing here resets them.
    void Load(int orbCount = 0) {
        LoadScene([&](Scene&) { f_ = BuildFinale(orbCount); });
        // Subscribes after the scene is built because AddTo needs the dancer. That ties the
        // subscription to the dancer, so it ends when the dancer is destroyed.
        MessageBroker::Default()
            .Receive<Vantrel::Runtime::Service::Messages::EndGameMessage>()
            .Subscribe([this](const Vantrel::Runtime::Service::Messages::EndGameMessage& m) {
                // Only a win is counted, while wonAt_ takes the time of whichever end message came
                // last.
                wins_ += m.IsWin() ? 1 : 0;
                wonAt_ = Time::timeAsDouble();
            })
            .AddTo(*f_.fatGuy);
    }
    // What the party does after its wait, without the wait.
    void Operate() {
        f_.tap->Operate();
        f_.speedUpper->IncreaseTimeScale();
    }
    void Frame() { Frames(1, kFinaleFrame); }
    // Only queues the event; the game reacts to it in the next Frame().
    static void Press() { Input::Inject({RawInputEvent::Kind::PointerDown, {10, 10}}); }
    static void Release() { Input::Inject({RawInputEvent::Kind::PointerUp, {10, 10}}); }
    // A tap pressed in one frame and released in the next.
    void TapFrame() {
        // The release is still waiting when this returns and is handled in the next frame.
        // Back-to-back calls therefore put a release and a new press into one frame, and each
        // still counts as a separate tap.
        Press();
        Frame();
        Release();
    }
    float Power() const { return f_.tap->TapPowerSlider->value(); }

    Finale f_;
    int wins_ = 0;
    // Negative until the first end message arrives.
    double wonAt_ = -1;
};

}  // namespace finale_test
