/*
 * Builds a whole level in memory and steps it in fixed frames, so that tests can time the chain of
 * sublevels. BuildLevel turns a list of specs into scene objects, wires them to the constructor on
 * the dancer and returns the handles in a Level. SubLevelTest keeps that Level in level_, which
 * Release and Z read, so the level has to be loaded before either is called. Tests then advance
 * with Frame or FramesUntil and measure with Now.
 */
#pragma once
// A level of sublevels built in code: the dancer "FatGuy" at z = 0 with a SubLevelsConstructor
// and four orbs whose limb colliders sit on layer 4, their sprite orbs on "HUD", a
// "PerfectScreen" with a text, a confetti effect, a main camera with a camera brain, a spawn
// point at z = -30, and sublevels that drift along +Z, each with a camera, a shadow dancer,
// a box and, where asked, a target area. The dancer also carries the finale (tap
// demolition, last challenge party, speed-up, a striker below it) with its cameras, the tap
// hint "TapTapTap" and a "Crowd" with one renderer.
#include <string>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/crowd/alice_striker.h"
#include "game/dance/draggable_target.h"
#include "game/dance/sub_level_view.h"
#include "game/dance/sub_levels_constructor.h"
#include "game/dance/target_area.h"
#include "game/dance/ui_to_object_follower.h"
#include "game/finale/forwarder.h"
#include "game/finale/last_challenge_party.h"
#include "game/finale/speed_upper.h"
#include "game/finale/tap_demoloition_controller.h"
#include "game/game_content_types.h"
#include "orb_marker_fixture.h"
#include "runtime/effects/particle_effect_switch.h"
#include "support/engine_fixture.h"

namespace sublevel_test {

using namespace engine;

// Written as a number here, not taken from TargetArea::kLimbLayer, so a change to that constant
// has to be repeated by hand.
constexpr int kLimbLayer = 4;
// With the dancer at 0 and the default threshold of 5, a sublevel has 25 units to cover from here:
// 2.5 s at the default speed of 10.
constexpr float kSpawnZ = -30.f;
// Frames of 1/64 s: every wait of the chain is a whole number of frames or close to one.
constexpr double kFrame = 1.0 / 64.0;

// What a test may vary per sublevel. Tests fill it with designated initializers, which C++ accepts
// only in declaration order, so moving a field breaks their compilation.
struct SubLevelSpec {
    // Each index must be 0 to 3, since BuildLevel makes four orbs and looks them up without a
    // range check. An empty list is allowed.
    std::vector<int> neededOrbs;  // indices into Level::spriteOrbs
    float forwardSpeed = 10.f;
    float preFastForwardDelay = 0.25f;
    float fastForwardDuration = 1.f;
    bool doOrbsReturn = false;
    float returnDelayInSec = 0.f;
    bool isShadowVisible = true;
    // Presets the view's _hasWon, which lets a sublevel end with a praise although no orb was
    // released.
    bool hasWon = false;
    bool withTargetArea = false;
};

// Handles to what BuildLevel made. orbs, spriteOrbs and limbColliders share one index, the orb
// number; subLevels, forwarders and targetAreas share another, the position of the spec.
struct Level {
    Ref<SubLevelsConstructor> constructor;
    std::vector<Ref<DraggableTarget>> orbs;
    std::vector<Ref<UIToObjectFollower>> spriteOrbs;
    std::vector<Ref<Collider>> limbColliders;
    std::vector<Ref<SubLevelView>> subLevels;
    std::vector<Ref<Forwarder>> forwarders;
    std::vector<Ref<TargetArea>> targetAreas;  // one per sublevel, empty where it has none
    Ref<GameObject> perfectScreen;
    Ref<Text> perfectText;
    Ref<ParticleSystem> confetti;
    Ref<CameraBrain> brain;
    Ref<LastChallengeParty> party;
    Ref<TapDemoloitionController> tapDemolition;
    Ref<AliceStriker> striker;
    Ref<MeshRenderer> crowdRenderer;
};

// Returns the renderer, not the child; tests that need the object itself find it again by its
// name, such as "Body".
inline Ref<MeshRenderer> AddRenderedChild(Transform& parent, const std::string& name) {
    auto child = GameObject::Create(name, &parent);
    return child->AddComponent<MeshRenderer>();
}

// Creates the objects in the scene being loaded, so call it inside the LoadScene callback.
// blendTime is how long the camera brain blends, and the markers of a new sublevel wait that long
// before they show; threshold is the Z distance at which a sublevel counts as approached.
inline Level BuildLevel(const std::vector<SubLevelSpec>& specs, float blendTime = 0.5f,
                        float threshold = 5.f) {
    Level level;
    auto cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 3, -12});
    cam->AddComponent<Camera>();
    level.brain = cam->AddComponent<CameraBrain>();
    level.brain->defaultBlendTime = blendTime;

    auto hud = GameObject::Create("HUD");
    hud->AddComponent<Canvas>();
    level.perfectScreen = GameObject::Create("PerfectScreen", &hud->transform());
    level.perfectScreen->AddComponent<RectTransform>();
    auto label = GameObject::Create("Label", &level.perfectScreen->transform());
    label->AddComponent<RectTransform>();
    level.perfectText = label->AddComponent<Text>();
    // Starts hidden, so that an active screen tells a test that a praise or blame is showing.
    level.perfectScreen->SetActive(false);
    GameObject::Create("GameScreen", &hud->transform())->AddComponent<RectTransform>();
    auto markerTemplate = GameObject::Create("AreaMarker");
    markerTemplate->AddComponent<RectTransform>();
    markerTemplate->AddComponent<Image>();
    markerTemplate->SetActive(false);

    auto confetti = GameObject::Create("Confetti");
    level.confetti = confetti->AddComponent<ParticleSystem>();
    // Without play on awake, a playing effect proves that the level started it.
    level.confetti->main.playOnAwake = false;
    level.confetti->main.duration = 10;
    confetti->AddComponent<Vantrel::Runtime::Effects::ParticleEffectSwitch>()->globalEffectName =
        Vantrel::Runtime::Effects::GlobalEffect::Confetti;

    auto fatGuy = GameObject::Create("FatGuy");
    // The limbs stand one unit apart and centred on the dancer: x is -1.5, -0.5, 0.5 and 1.5 for
    // orbs 0 to 3.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Orb" + std::to_string(i);
        auto limb = GameObject::Create(name + "Limb", &fatGuy->transform());
        limb->SetLayer(kLimbLayer);
        limb->transform().SetLocalPosition({static_cast<float>(i) - 1.5f, 1, 0});
        level.limbColliders.push_back(limb->AddComponent<SphereCollider>());
        // The orb starts at the same local position as its limb, which is also the transform it
        // gets as its initial limb.
        auto built = orb_marker_test::BuildOrbWithMarker(
            name, fatGuy->transform(), {static_cast<float>(i) - 1.5f, 1, 0}, hud->transform());
        built.orb->_initialLimbTransform = limb->transform();
        level.orbs.push_back(built.orb);
        level.spriteOrbs.push_back(built.marker);
    }

    auto hint = GameObject::Create("TapTapTap", &hud->transform());
    hint->AddComponent<RectTransform>();
    hint->AddComponent<Text>()->text = "TAP!";
    auto winLine = GameObject::Create("WinLine", &hud->transform());
    winLine->AddComponent<RectTransform>();
    auto tapBar = GameObject::Create("TapPowerBar", &hud->transform());
    tapBar->AddComponent<RectTransform>();
    tapBar->SetActive(false);
    auto crowd = GameObject::Create("Crowd");
    level.crowdRenderer = AddRenderedChild(crowd->transform(), "CrowdDancer");
    std::vector<Ref<VirtualCamera>> finaleCameras;
    for (const char* name : {"CM vcam1", "CM vcam3", "CM vcam4.5"}) {
        auto camera = GameObject::Create(name);
        finaleCameras.push_back(camera->AddComponent<VirtualCamera>());
        // At 0 the finale cameras rank below the first sublevel's camera, which gets priority 1
        // when it comes in.
        finaleCameras.back()->SetPriority(0);
    }
    finaleCameras[2]->gameObject().AddComponent<CameraNoise>()->amplitudeGain = 0.f;
    auto striker = GameObject::Create("RedCollider (1)", &fatGuy->transform());
    level.striker = striker->AddComponent<AliceStriker>();

    auto spawn = GameObject::Create("Spawn");
    spawn->transform().SetPosition({0, 0, kSpawnZ});

    // Added while no sublevel exists yet; the loop at the end appends them to its list in the
    // order in which they are played.
    level.constructor = fatGuy->AddComponent<SubLevelsConstructor>();
    level.constructor->initialSubLevelsSpawnPoint = spawn->transform();
    level.constructor->sublevelApproachDistanceThreshold = threshold;
    level.constructor->allSpriteOrbsList = level.spriteOrbs;
    // With a single entry in each list the text on the screen is known in advance, whichever way
    // an entry is picked.
    level.constructor->praises = {"Perfect!"};
    level.constructor->blames = {"Try again"};
    level.tapDemolition = fatGuy->AddComponent<TapDemoloitionController>();
    level.tapDemolition->WinLine = winLine->AddComponent<Text>();
    level.tapDemolition->TapPowerSlider = tapBar->AddComponent<Slider>();
    level.party = fatGuy->AddComponent<LastChallengeParty>();
    // The order matters to tests, which read the priority of entry 1, "CM vcam3", to see the party
    // camera take over.
    level.party->CameraPositions = finaleCameras;
    fatGuy->AddComponent<SpeedUpper>();

    for (std::size_t i = 0; i < specs.size(); ++i) {
        const SubLevelSpec& spec = specs[i];
        auto root = GameObject::Create("SubLevel" + std::to_string(i));
        // The sublevels wait at -60, -70, -80 and so on, all away from the spawn point at -30, so
        // that a test can see the jump to it.
        root->transform().SetPosition({0, 0, -60.f - 10.f * static_cast<float>(i)});
        auto stage = GameObject::Create("Stage", &root->transform());
        stage->AddComponent<MeshRenderer>();
        stage->AddComponent<BoxCollider>();
        auto shadow = GameObject::Create("ShadowFatGuy", &root->transform());
        AddRenderedChild(shadow->transform(), "Body");
        auto camera = GameObject::Create("Camera", &root->transform());
        auto view = root->AddComponent<SubLevelView>();
        view->shadowFatGuy = shadow;
        view->isShadowVisible = spec.isShadowVisible;
        view->doOrbsReturn = spec.doOrbsReturn;
        view->returnDelayInSec = spec.returnDelayInSec;
        view->cameraPosition = camera->AddComponent<VirtualCamera>();
        for (int needed : spec.neededOrbs)
            view->neededSpriteOrbsList.push_back(level.spriteOrbs[static_cast<std::size_t>(needed)]);
        view->_hasWon = spec.hasWon;
        // An empty entry goes in first and is replaced if the spec asks for an area. This keeps
        // the index equal to the sublevel's even when an earlier one has none.
        level.targetAreas.emplace_back();
        if (spec.withTargetArea) {
            auto areaObject = GameObject::Create("TargetArea", &root->transform());
            areaObject->AddComponent<BoxCollider>()->isTrigger = true;
            areaObject->AddComponent<MeshRenderer>();
            auto area = areaObject->AddComponent<TargetArea>();
            // Areas share one template, which is inactive and outside the HUD; their markers are
            // copies of it.
            area->spriteOrbTemplate = markerTemplate;
            view->targetAreas.push_back(area);
            level.targetAreas.back() = area;
        }
        auto forwarder = root->AddComponent<Forwarder>();
        forwarder->forwardSpeed = spec.forwardSpeed;
        forwarder->preFastForwardDelay = spec.preFastForwardDelay;
        forwarder->fastForwardDuration = spec.fastForwardDuration;
        level.subLevels.push_back(view);
        level.forwarders.push_back(forwarder);
        level.constructor->subLevels.push_back(view);
    }
    return level;
}

class SubLevelTest : public testing_support::EngineTest {
protected:
    SubLevelTest() { RegisterGameContentTypes(); }  // area markers are copies of a template
    // For levels that need nothing beyond the specs. A test that adds objects or changes fields
    // calls LoadScene itself and must assign level_ there.
    void Load(const std::vector<SubLevelSpec>& specs, float blendTime = 0.5f, float threshold = 5.f) {
        LoadScene([&](Scene&) { level_ = BuildLevel(specs, blendTime, threshold); });
    }
    void Frame() { Frames(1, kFrame); }
    // Steps until `done` holds after a frame; false if it never does within `limit` seconds.
    template <typename F>
    bool FramesUntil(F done, double limit = 60) {
        // The limit becomes a whole number of frames, rounded down: 60 s gives 3840 and 1 s gives
        // 64.
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            Frame();
            // Checked after the frame, so even a condition that already holds costs one frame, and
            // Now then gives the time of the frame in which it was first seen.
            if (done()) return true;
        }
        return false;
    }
    // Raises the orb's release event directly, without a drag, and passes the orb itself as the
    // event's argument. Repeated calls for one orb raise it again each time.
    void Release(int orb) {
        level_.orbs[static_cast<std::size_t>(orb)]->OnOrbReleased.Raise(*level_.orbs[orb]);
    }
    float Z(int sublevel) const {
        return level_.subLevels[static_cast<std::size_t>(sublevel)]->transform().position().z;
    }
    // Kept as a double because tests compare time differences to within 1e-6; near 60 s
    // neighbouring float values are already about 4e-6 apart.
    static double Now() { return Time::timeAsDouble(); }

    Level level_;
};

}  // namespace sublevel_test
