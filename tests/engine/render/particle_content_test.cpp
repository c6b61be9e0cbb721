/*
 * Loads a scene with one particle system from in-memory JSON, compares the component's fields with
 * the text, then plays it and counts particles. The content types must be registered before the
 * scene is loaded, since the loader has to know the component type. The scene goes through the
 * engine's build list, so loading takes the same path as a normal scene change.
 */
#include <gtest/gtest.h>

#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_content_types.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class ParticleContentTest : public testing_support::EngineTest {};

// Every module setting reaches the system from content, and the burst it describes is what
// a play emits.
TEST_F(ParticleContentTest, ParticleSettingsLoadFromContentAndDriveEmission) {
    RegisterRenderContentTypes();
    content::MemoryContentFiles files;
    files.Set("scenes/s.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
      {"name": "Confetti", "components": [{"type": "ParticleSystem", "fields": {
        "duration": 1.5, "loop": false, "playOnAwake": false, "startLifetime": [2, 3], "startSpeed": [1, 4],
        "startSize": [0.1, 0.2], "startColorMin": "#FF0000", "startColorMax": "#0000FF80", "gravityModifier": 0.25,
        "simulationSpace": "World", "simulationSpeed": 2, "maxParticles": 50, "emissionEnabled": true,
        "rateOverTime": 0, "bursts": [[0, 12, 2, 0.1]], "shapeEnabled": true, "shapeType": "Hemisphere",
        "shapeAngle": 10, "shapeRadius": 2.5, "useAutoRandomSeed": false, "randomSeed": 7}}]}]})");
    // The callback holds files by reference, so files must outlive the load on the next line.
    engine_.SetBuildList({{"s", [&](Scene&) { content::SceneLoader(files).LoadScene("scenes/s.json"); }}});
    engine_.LoadSceneNow(0);
    auto p = GameObject::Find("Confetti")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->main.duration, 1.5f);
    EXPECT_FALSE(p->main.loop);
    EXPECT_FALSE(p->main.playOnAwake);
    EXPECT_FLOAT_EQ(p->main.startLifetime.min, 2.f);
    EXPECT_FLOAT_EQ(p->main.startLifetime.max, 3.f);
    EXPECT_FLOAT_EQ(p->main.startSpeed.max, 4.f);
    EXPECT_FLOAT_EQ(p->main.startSize.min, 0.1f);
    EXPECT_EQ(p->main.startColor.min, Color(1, 0, 0, 1));
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, about 0.502. The six-digit
    // colour above gets alpha 1.
    EXPECT_NEAR(p->main.startColor.max.a, 128.f / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(p->main.gravityModifier, 0.25f);
    EXPECT_EQ(p->main.simulationSpace, ParticleSimulationSpace::World);
    EXPECT_FLOAT_EQ(p->main.simulationSpeed, 2.f);
    EXPECT_EQ(p->main.maxParticles, 50);
    ASSERT_EQ(p->emission.bursts.size(), 1u);
    EXPECT_EQ(p->emission.bursts[0].count, 12);
    EXPECT_EQ(p->emission.bursts[0].cycles, 2);
    EXPECT_FLOAT_EQ(p->emission.bursts[0].repeatInterval, 0.1f);
    EXPECT_EQ(p->shape.shapeType, ParticleShapeType::Hemisphere);
    EXPECT_FLOAT_EQ(p->shape.radius, 2.5f);
    EXPECT_FALSE(p->useAutoRandomSeed);
    EXPECT_EQ(p->randomSeed, 7u);
    // Also fails the test if the load logged an error while the fields above still came out right.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    Frames(2);
    EXPECT_EQ(p->particleCount(), 0) << "playOnAwake off: nothing until played";
    p->Play();
    Frames(12);  // 0.2 s at double speed: both cycles of the burst are out
    // 12 particles times 2 cycles. The repeat is due after 0.1 s of system time, well within the
    // 0.4 s simulated here. The rate is 0, lifetimes are at least 2 s and the limit is 50, so
    // nothing else adds, removes or caps particles.
    EXPECT_EQ(p->particleCount(), 24);
}

}  // namespace
