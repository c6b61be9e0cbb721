/*
 * Runs the look-at detector, its cone of casts and the crowd renderers in a built scene and checks
 * their effects. Targets and a step marker write into one shared journal, so the order of its
 * strings shows which calls fell into which physics step. The detector sits at the origin and
 * casts up the Y axis, while a recorder can take the place of its single cast to expose the
 * distances the cone loop picks. The renderer tests need no detector: they call the look and
 * colour methods directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "game/crowd/renderers_aggregator.h"
#include "game/crowd/sphere_cast_object_detector.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Targets go on this layer by default. A target in the same place on layer 8 is expected to go
// unnoticed.
constexpr int kLookAtable = 9;
constexpr double kStep = 0.02;  // one physics step per frame

// Writes what the detector tells it into a shared journal.
class JournalTarget : public Component, public ILookAtable {
public:
    // Borrowed from the fixture, which outlives the scene calls made in a test. It has to be set
    // before the first step, because the reactions dereference it unchecked.
    std::vector<std::string>* journal = nullptr;
    void LookAtEnterReact() override { journal->push_back(gameObject().name + ".enter"); }
    void LookAtExitReact() override { journal->push_back(gameObject().name + ".exit"); }
};

// Marks the start of each physics step in the journal (made before the detector, so it runs
// first in every step).
class StepMarker : public Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void Start() override {
        // The lambda captures this, so the subscription is tied to the component and ends with it.
        FixedUpdateAsObservable(*this).Subscribe([this] { journal->push_back("|"); }).AddTo(*this);
    }
};

// Records the casts ConeCast asks for instead of casting.
class CastRecorder : public SphereCastObjectDetector {
public:
    std::vector<float> distances;
    // Counts casts from one. The value -1 matches none, since the list already holds an entry when
    // it is compared.
    int hitOnCast = -1;
    LookAtableRef hit;
    // The distance is stored before the comparison, so the size is the number of the current cast:
    // with hitOnCast at 2 the second call returns the hit. The angle is ignored.
    LookAtableRef RaycastAndDetect(float, float distance) override {
        distances.push_back(distance);
        return static_cast<int>(distances.size()) == hitOnCast ? hit : LookAtableRef{};
    }
};

class LookAtTest : public testing_support::EngineTest {
protected:
    // The position is in world space even under a parent. The collider's radius of 0.5 matters to
    // the numbers in the tests: a target centred at 11 has its nearest point at 10.5.
    Ref<JournalTarget> MakeTarget(const std::string& name, Vector3 at, int layer = kLookAtable,
                                  Transform* parent = nullptr) {
        auto object = GameObject::Create(name, parent);
        object->transform().SetPosition(at);
        object->SetLayer(layer);
        object->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto target = object->AddComponent<JournalTarget>();
        target->journal = &journal_;
        return target;
    }
    // A detector at the origin looking up (+Y).
    void BuildDetector(float angle, float distance) {
        GameObject::Create("Steps")->AddComponent<StepMarker>()->journal = &journal_;
        auto object = GameObject::Create("Detector");
        detector_ = object->AddComponent<SphereCastObjectDetector>();
        detector_->ConeCastOrigin = object->transform();
        detector_->ConeAngle = angle;
        detector_->ConeDistance = distance;
    }
    // Clearing first leaves only what the next n frames write, so calls from the starting frame do
    // not leak into an expectation. The result is a copy and is not changed by later steps.
    std::vector<std::string> Steps(int n) {
        journal_.clear();
        Frames(n, kStep);
        return journal_;
    }

    std::vector<std::string> journal_;
    Ref<SphereCastObjectDetector> detector_;
};

using Journal = std::vector<std::string>;

TEST_F(LookAtTest, EveryStepWithAHitIsEnterThenExitAndEveryStepAfterIsExitUntilAnotherIsFound) {
    Ref<JournalTarget> a, b;
    LoadScene([&](Scene&) {
        BuildDetector(0, 10);
        a = MakeTarget("A", {0, 5, 0});
        b = MakeTarget("B", {30, 5, 0});
    });
    Frames(1, kStep);  // start
    EXPECT_EQ(Steps(2), (Journal{"|", "A.enter", "A.exit", "|", "A.enter", "A.exit"}));
    // A is now 30 off the axis and nothing is hit, yet it stays the remembered target and gets an
    // exit in each following step, not just one.
    a->transform().SetPosition({-30, 5, 0});
    EXPECT_EQ(Steps(3), (Journal{"|", "A.exit", "|", "A.exit", "|", "A.exit"}));
    // Finding B replaces the remembered target, so A gets no further exit.
    b->transform().SetPosition({0, 8, 0});
    EXPECT_EQ(Steps(1), (Journal{"|", "B.enter", "B.exit"}));
    b->transform().SetPosition({0, 11, 0});  // beyond the cast's length
    EXPECT_EQ(Steps(1), (Journal{"|", "B.exit"}));
    // A target destroyed since its last enter has nobody left to tell.
    DestroyImmediate(b->gameObject());
    // The bare markers prove that both steps ran while no reaction was called.
    EXPECT_EQ(Steps(2), (Journal{"|", "|"}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(LookAtTest, NothingOnLayerNineInReachMeansNoCallsAtAll) {
    LoadScene([&](Scene&) {
        BuildDetector(60, 10);
        MakeTarget("OtherLayer", {0, 5, 0}, 8);
        // The cast is 10 long with a sphere of radius 5, so it reaches 15 at most. This target's
        // surface begins at 19.5.
        MakeTarget("Far", {0, 20, 0});
    });
    Frames(1, kStep);
    EXPECT_EQ(Steps(3), (Journal{"|", "|", "|"}));
}

TEST_F(LookAtTest, TheSphereIsTheConesCrossSectionAtTheEndOfTheCast) {
    // The radius is the distance times the sine of half the angle: 10 * sin 30° = 5, and for 90°
    // over 4 it is 4 * sin 45°, about 2.83. An angle of 0 leaves a plain ray.
    EXPECT_FLOAT_EQ(SphereCastObjectDetector::ConeRadius(60, 10), 5);
    EXPECT_FLOAT_EQ(SphereCastObjectDetector::ConeRadius(0, 10), 0);
    EXPECT_NEAR(SphereCastObjectDetector::ConeRadius(90, 4), 4 * std::sqrt(0.5f), 1e-5f);
    // A target whose surface is 4.8 off the axis: inside a radius of 5, outside 4.23 (50°).
    struct Case {
        float angle;
        bool found;
    };
    for (Case c : {Case{60, true}, Case{50, false}, Case{0, false}}) {
        SCOPED_TRACE(c.angle);
        Ref<JournalTarget> side;
        LoadScene([&](Scene&) {
            BuildDetector(c.angle, 10);
            // Its centre is 5.3 off the axis and its own radius is 0.5, which gives the 4.8 above.
            side = MakeTarget("Side", {5.3f, 5, 0});
        });
        // The cast is called directly, without running a frame, so the result depends on the
        // geometry and not on the step logic.
        EXPECT_EQ(static_cast<bool>(detector_->RaycastAndDetect(c.angle, 10)), c.found);
    }
}

TEST_F(LookAtTest, OnlyTheHitCollidersOwnObjectCountsNotItsParent) {
    Ref<JournalTarget> parent;
    LoadScene([&](Scene&) {
        BuildDetector(0, 10);
        parent = MakeTarget("Parent", {0, 20, 0});
        auto child = GameObject::Create("Child", &parent->transform());
        child->SetLayer(kLookAtable);
        // Set in world space after parenting, so the box lies at height 3 in the path of the cast
        // while the parent stays out of reach at 20. Only the child can be hit, and it carries no
        // look-at component.
        child->transform().SetPosition({0, 3, 0});
        child->AddComponent<BoxCollider>();
    });
    Frames(1, kStep);
    EXPECT_FALSE(detector_->RaycastAndDetect(0, 10));
    EXPECT_EQ(Steps(1), (Journal{"|"}));
}

TEST_F(LookAtTest, ConeCastShrinksByOneMinusTheHalfAngleSineUntilTheThresholdAndStopsAtAHit) {
    Ref<CastRecorder> cone;
    Ref<JournalTarget> target;
    LoadScene([&](Scene&) {
        cone = GameObject::Create("Cone")->AddComponent<CastRecorder>();
        target = MakeTarget("T", {0, 5, 0});
    });
    // The factor is 1 - sin 30° = 0.5. The casts go 10, 5, 2.5, 1.25, and the next length, 0.625,
    // is below the threshold of 1, so it is not tried.
    EXPECT_FALSE(cone->ConeCast(60, 10, 1));
    EXPECT_EQ(cone->distances, (std::vector<float>{10, 5, 2.5f, 1.25f}));
    cone->distances.clear();
    // A starting distance equal to the threshold makes no cast, so the loop runs only while the
    // distance is strictly greater.
    EXPECT_FALSE(cone->ConeCast(60, 10, 10));
    EXPECT_TRUE(cone->distances.empty());

    cone->hit = LookAtableRef::FirstOn(target->gameObject());
    // The distances were cleared above, so the count starts from one again and the hit comes at
    // length 5.
    cone->hitOnCast = 2;
    // The hit ends the loop and is handed back as it is; 2.5 is not cast.
    EXPECT_TRUE(cone->ConeCast(60, 10, 1) == cone->hit);
    EXPECT_EQ(cone->distances, (std::vector<float>{10, 5}));
    // A cone that does not narrow casts once instead of for ever.
    cone->distances.clear();
    cone->hitOnCast = -1;
    // With an angle of 0 the factor is 1 - sin 0 = 1, so the distance would stay at 10 and not
    // fall to the threshold.
    EXPECT_FALSE(cone->ConeCast(0, 10, 1));
    EXPECT_EQ(cone->distances, (std::vector<float>{10}));
}

TEST_F(LookAtTest, ConeCastAndDrawConeUseTheRealCastAndTheSameSpheres) {
    Ref<JournalTarget> target;
    LoadScene([&](Scene&) {
        BuildDetector(60, 10);
        target = MakeTarget("T", {0, 4, 0});
    });
    EXPECT_TRUE(detector_->ConeCast(60, 10, 1) == LookAtableRef::FirstOn(target->gameObject()));
    std::vector<std::pair<float, float>> spheres;  // centre height, radius
    // The distance comes before the angle here, the reverse of ConeCast. With a threshold of 2 the
    // spheres end at 2.5, because the next one, 1.25, falls below it.
    detector_->DrawCone(10, 60, 2, [&](const Vector3& c, float r) { spheres.emplace_back(c.y, r); });
    EXPECT_EQ(spheres, (std::vector<std::pair<float, float>>{{10, 5}, {5, 2.5f}, {2.5f, 1.25f}}));
}

class RenderersAggregatorTest : public testing_support::EngineTest {};

TEST_F(RenderersAggregatorTest, TheFirstLookStartsItsParticlesForGoodAndAnExitBeforeThatStopsThem) {
    Ref<RenderersAggregator> group;
    Ref<ParticleSystem> particles;
    LoadScene([&](Scene&) {
        auto dancer = GameObject::Create("CrowdDancer");
        particles = dancer->AddComponent<ParticleSystem>();
        // Keeps the system from starting by itself, so the states checked below come from the
        // calls in this test.
        particles->main.playOnAwake = false;
        group = dancer->AddComponent<RenderersAggregator>();
    });
    particles->Play();
    // No look has happened yet, so the exit stops the running particles. After the first enter the
    // same call leaves them playing.
    group->LookAtExitReact();
    EXPECT_TRUE(particles->isStopped());
    group->LookAtEnterReact();
    EXPECT_TRUE(particles->isPlaying());
    group->LookAtExitReact();
    EXPECT_TRUE(particles->isPlaying());
    // Without a particle system both calls are harmless.
    Ref<RenderersAggregator> bare;
    bare = GameObject::Create("Bare")->AddComponent<RenderersAggregator>();
    bare->LookAtExitReact();
    bare->LookAtEnterReact();
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(RenderersAggregatorTest, RecoloursAndTogglesItsOwnInstancesNeverTheSharedMaterial) {
    Ref<RenderersAggregator> group, empty;
    Ref<MeshRenderer> body, head, skin;
    // One material serves all three renderers. A colour written to it directly would show on
    // everything that shares it, which the last colour check rules out.
    auto shared = std::make_shared<Material>("Shared", Color{1, 1, 1, 1});
    LoadScene([&](Scene&) {
        auto dancer = GameObject::Create("CrowdDancer");
        body = GameObject::Create("Body", &dancer->transform())->AddComponent<MeshRenderer>();
        head = GameObject::Create("Head", &dancer->transform())->AddComponent<MeshRenderer>();
        skin = GameObject::Create("Skin", &dancer->transform())->AddComponent<MeshRenderer>();
        for (auto& r : {body, head}) r->SetSharedMaterial(shared);
        // Two slots on one renderer, so recolouring only the first material would fail the check
        // over the whole list.
        skin->SetSharedMaterials({shared, shared});
        group = dancer->AddComponent<RenderersAggregator>();
        group->simpleRenderersList = {body, head};
        group->skinnedMeshRenderer = skin;
        empty = GameObject::Create("Empty")->AddComponent<RenderersAggregator>();
    });
    EXPECT_EQ(group->CollisionColor, (Color{0, 0, 0, 0}));
    const Color red{1, 0, 0, 1};
    // The colour is set first and reaches the renderers with the ChangeRenderersColor call that
    // follows.
    group->SetCollisionColor(red);
    group->ChangeRenderersColor();
    for (auto& r : {body, head}) EXPECT_EQ(r->material()->color, red);
    for (auto& m : skin->materials()) EXPECT_EQ(m->color, red);
    EXPECT_EQ(shared->color, (Color{1, 1, 1, 1}));

    group->ToggleAllRenderers(false);
    for (auto& r : {body, head, skin}) EXPECT_FALSE(r->enabled());
    group->ToggleAllRenderers(true);
    for (auto& r : {body, head, skin}) EXPECT_TRUE(r->enabled());

    // This group has an empty renderer list and no skinned renderer; the calls must pass over both
    // without logging an error.
    empty->SetCollisionColor(red);
    empty->ChangeRenderersColor();
    empty->ToggleAllRenderers(false);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
