// What the crowd-scale frame (crowd_scale_bench.cpp) costs at best with this prefab, beside it in
// one program:
// - BM_CrowdFloorMotionOnly: the same scene and stretch of game time with the dancers' physics
//   taken out of the prefab (bodies, colliders and the components that need them) and no
//   debris: what the animators, the path tweens, the spin, the extra tweens and the idle
//   renderers and particle systems cost on their own.
// - BM_CrowdFloorBareBullet: a bare Bullet world doing the physics of the same frames. The
//   crowd scene is built and run to the stretch the frame benchmark measures; every body and
//   collider is copied into Bullet (the same shapes, sizes, masses and pair filtering), the
//   poses of the dancers' bodies are recorded at the end of each of the 60 frames, and the
//   benchmark replays them: each physics step of a frame gives the kinematic bodies and the
//   free roots the pose the wrapper's sync would give them, steps, reads the free bodies back
//   and walks the contact manifolds once, as the wrapper does.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/frame_phase.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/compound_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/allocation_counter.h"
#include "support/bare_world_read_back.h"
#include "support/crowd_scale_scene.h"

namespace {

constexpr int kCrowdFloorFrames = 60;  // as BM_CrowdScaleHeadlessFrame measures
constexpr float kCrowdFloorStep = 0.02f;
// A Bullet filter group of its own for layer-9 colliders (Bullet's own groups use bits 0 to 5).
constexpr int kCrowdFloorLayer9Group = 1 << 9;
constexpr int kCrowdFloorBonesPerDancer = 6;

void BM_CrowdFloorMotionOnly(benchmark::State& state) {
    const int dancers = static_cast<int>(state.range(0));
    engine::Engine engine;
    orbdance_bench::CrowdScaleScene scene;
    const std::string error =
        orbdance_bench::StartCrowdScale(engine, dancers, scene, orbdance_bench::CrowdScaleMake::MotionOnly);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (scene.bodies != 0 || scene.colliders != 0) {
        state.SkipWithError("the motion-only dancers still hold physics");
        return;
    }
    const long long before = orbdance_bench::HeapAllocations();
    for (auto _ : state) engine.Step(1.0 / 60.0);
    orbdance_bench::RequireNoAllocations(state, orbdance_bench::HeapAllocations() - before,
                                         "motion-only frames");
    state.counters["objects"] = static_cast<double>(scene.objects);
    state.counters["tweens"] = static_cast<double>(scene.tweens);
    state.counters["us_per_dancer"] =
        benchmark::Counter(static_cast<double>(dancers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

btVector3 CrowdFloorBt(const engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

btTransform CrowdFloorPose(const engine::Transform& t) {
    const engine::Quaternion q = t.rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), CrowdFloorBt(t.position()));
}

// The crowd scene's physics in Bullet alone, with the recorded motion of its dancers.
class CrowdFloorBareWorld {
public:
    // Copies the scene's bodies and colliders as they are now; empty `error` on success.
    CrowdFloorBareWorld(const orbdance_bench::CrowdScaleScene& scene, bool pairLayer9, bool compound,
                        std::string& error)
        : pairLayer9_(pairLayer9),
          dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);  // as the wrapper: sleeping bodies keep their bounds
        for (const auto& root : scene.physicsRoots) {
            if (!root) {
                error = "a physics object of the crowd scene is gone";
                return;
            }
            for (const auto& collider : root->GetComponentsInChildren<engine::Collider>(true))
                if (collider->center() != engine::Vector3(0)) error = "a collider is off its body's origin";
            for (const auto& collider : root->GetComponentsInChildren<engine::Collider>(true))
                if (!collider->GetComponent<engine::Rigidbody>()) AddStatic(*collider);
            if (compound && IsDancer(*root))
                AddCompoundDancer(*root);
            else
                for (const auto& body : root->GetComponentsInChildren<engine::Rigidbody>(true))
                    AddBody(*body);
        }
    }

    ~CrowdFloorBareWorld() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
        for (auto& object : statics_) world_.removeCollisionObject(object.get());
    }

    // The pose of every moved body now (kinematic ones and the free roots), one frame's record.
    void Record() {
        for (const auto& source : movedSources_) recorded_.push_back(CrowdFloorPose(*source));
    }
    void RecordSteps(int steps) { stepsOfFrame_.push_back(steps); }
    // The sources are the scene's: once recorded, the scene may go.
    void ForgetSources() { movedSources_.clear(); }

    // Frame `f` of the record (0 the first): each of its steps takes the poses recorded before it.
    void Frame(int f) {
        const std::size_t n = moved_.size();
        const btTransform* poses = recorded_.data() + static_cast<std::size_t>(f) * n;
        for (int s = 0; s < stepsOfFrame_[static_cast<std::size_t>(f) + 1]; ++s) {
            for (std::size_t i = 0; i < n; ++i) {
                btRigidBody* moved = moved_[i];
                if (!moved) continue;  // a bone of a compound dancer, placed below
                btRigidBody& body = *moved;
                if (body.isStaticOrKinematicObject()) {
                    body.setWorldTransform(poses[i]);
                } else {
                    // A free root the dance carries: teleported, at rest, awake.
                    body.setWorldTransform(poses[i]);
                    body.setInterpolationWorldTransform(poses[i]);
                    body.setLinearVelocity(btVector3(0, 0, 0));
                    body.setAngularVelocity(btVector3(0, 0, 0));
                    body.activate(true);
                }
            }
            for (const CompoundDancer& d : dancers_) {
                const btTransform rootPose = poses[d.rootRecord];
                const btTransform toRoot = rootPose.inverse();
                for (int k = 0; k < d.shape->getNumChildShapes(); ++k)
                    d.shape->updateChildTransform(
                        k, toRoot * poses[d.firstBoneRecord + static_cast<std::size_t>(k)], false);
                d.shape->recalculateLocalAabb();
                d.body->setWorldTransform(rootPose);
            }
            world_.stepSimulation(kCrowdFloorStep, 0, kCrowdFloorStep);
            pairs_ += world_.getPairCache()->getNumOverlappingPairs();
            ++steps_;
            orbdance_bench::ReadBackAfterStep(free_, dispatcher_, read_);
        }
        benchmark::DoNotOptimize(read_);
    }

    double pairsPerStep() const {
        return steps_ ? static_cast<double>(pairs_) / static_cast<double>(steps_) : 0;
    }
    int recordedFrames() const { return static_cast<int>(stepsOfFrame_.size()) - 1; }
    std::size_t bodies() const { return bodies_.size(); }
    std::size_t colliders() const { return shapes_.size(); }

private:
    btCollisionShape* ShapeOf(const engine::Collider& collider) {
        const engine::Vector3 s = collider.transform().lossyScale();
        if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
            const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            shapes_.push_back(std::make_unique<btSphereShape>(sphere->radius() * scale));
        } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
            const engine::Vector3 size = box->size();
            shapes_.push_back(std::make_unique<btBoxShape>(
                btVector3(std::abs(size.x * s.x), std::abs(size.y * s.y), std::abs(size.z * s.z)) * 0.5f));
        } else {
            return nullptr;
        }
        return shapes_.back().get();
    }

    void AddStatic(const engine::Collider& collider) {
        btCollisionShape* shape = ShapeOf(collider);
        if (!shape) return;
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);  // as the wrapper keeps its static colliders
        object->setWorldTransform(CrowdFloorPose(collider.transform()));
        world_.addCollisionObject(object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        statics_.push_back(std::move(object));
    }

    // A dancer of the prefab: a root without a collider over kinematic one-sphere bones, which
    // it holds as one compound while it dances (CompoundBody).
    static bool IsDancer(engine::GameObject& root) {
        return root.GetComponent<engine::Rigidbody>() && root.GetComponent<engine::CompoundBody>() &&
               !root.GetComponent<engine::Collider>();
    }

    // The dancer as one kinematic body whose compound holds every bone's sphere where the bone
    // is: what the floor would be with one body per dancer. Its poses come from the same record.
    void AddCompoundDancer(engine::GameObject& root) {
        CompoundDancer d;
        compounds_.push_back(std::make_unique<btCompoundShape>(true, kCrowdFloorBonesPerDancer));
        d.shape = compounds_.back().get();
        d.rootRecord = movedSources_.size();
        moved_.push_back(nullptr);
        movedSources_.emplace_back(&root.transform());
        d.firstBoneRecord = movedSources_.size();
        const btTransform toRoot = CrowdFloorPose(root.transform()).inverse();
        for (const auto& collider : root.GetComponentsInChildren<engine::Collider>(true)) {
            btCollisionShape* shape = ShapeOf(*collider);
            if (!shape) continue;
            d.shape->addChildShape(toRoot * CrowdFloorPose(collider->transform()), shape);
            moved_.push_back(nullptr);
            movedSources_.emplace_back(&collider->transform());
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, d.shape, btVector3(0, 0, 0));
        info.m_startWorldTransform = CrowdFloorPose(root.transform());
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        d.body = bodies_.back().get();
        d.body->setCollisionFlags(d.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        d.body->setActivationState(DISABLE_DEACTIVATION);
        const int group = pairLayer9_ ? btBroadphaseProxy::AllFilter : kCrowdFloorLayer9Group;
        const int mask = pairLayer9_ ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter & ~group;
        world_.addRigidBody(d.body, group, mask);
        dancers_.push_back(d);
    }

    void AddBody(engine::Rigidbody& rb) {
        const auto collider = rb.GetComponent<engine::Collider>();
        btCollisionShape* shape = collider ? ShapeOf(*collider) : nullptr;
        // A dancer's root is free in the per-limb prefab, kinematic only while it is a compound.
        const bool kinematic = rb.isKinematic() && !rb.GetComponent<engine::CompoundBody>();
        const float mass = kinematic ? 0 : rb.mass();
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && shape) shape->calculateLocalInertia(mass, inertia);
        if (mass > 0 && !shape) inertia = btVector3(1, 1, 1) * (0.1f * mass);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape ? shape : &empty_, inertia);
        info.m_startWorldTransform = CrowdFloorPose(rb.transform());
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies_.back();
        if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setLinearVelocity(CrowdFloorBt(rb.velocity()));
            body.setAngularVelocity(CrowdFloorBt(rb.angularVelocity()));
            if (rb.IsSleeping()) body.setActivationState(ISLAND_SLEEPING);
            free_.push_back(&body);
        }
        // The wrapper pairs everything that has a collider, kinematic with kinematic too; a body
        // without one has no pairs. Without layer-9 pairs, the dancers' colliders (all on layer 9)
        // pair with everything but each other.
        int group = shape ? btBroadphaseProxy::AllFilter : 0, mask = group;
        if (shape && !pairLayer9_ && collider->gameObject().layer() == 9) {
            group = kCrowdFloorLayer9Group;
            mask = btBroadphaseProxy::AllFilter & ~kCrowdFloorLayer9Group;
        }
        world_.addRigidBody(&body, group, mask);
        // Kinematic bodies, and free ones without gravity (the dancers' roots), are what the
        // dance moves; the debris falls on its own.
        if (kinematic || !rb.useGravity) {
            moved_.push_back(&body);
            movedSources_.emplace_back(&rb.transform());
        }
    }

    bool pairLayer9_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btEmptyShape empty_;
    struct CompoundDancer {
        btCompoundShape* shape = nullptr;
        btRigidBody* body = nullptr;
        std::size_t rootRecord = 0, firstBoneRecord = 0;
    };
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCompoundShape>> compounds_;
    std::vector<CompoundDancer> dancers_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> moved_, free_;
    std::vector<engine::Ref<engine::Transform>> movedSources_;
    std::vector<btTransform> recorded_;
    std::vector<int> stepsOfFrame_;
    btVector3 read_{0, 0, 0};
    long long pairs_ = 0, steps_ = 0;
};

// The bare world of `dancers` dancers with the crowd's 60 frames recorded from an engine of
// its own, which is gone when this returns; null (the benchmark skipped) when it cannot be built.
std::unique_ptr<CrowdFloorBareWorld> RecordedFloor(benchmark::State& state, int dancers, bool layer9Pairs,
                                                   bool compound) {
    engine::Engine engine;
    orbdance_bench::CrowdScaleScene scene;
    std::string error = orbdance_bench::StartCrowdScale(engine, dancers, scene);
    std::unique_ptr<CrowdFloorBareWorld> bare;
    if (error.empty()) bare = std::make_unique<CrowdFloorBareWorld>(scene, layer9Pairs, compound, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    int steps = 0;
    engine.AddPhaseHook(engine::FramePhase::PhysicsStep, [&steps] { ++steps; });
    bare->Record();
    bare->RecordSteps(0);
    for (int f = 0; f < kCrowdFloorFrames; ++f) {
        steps = 0;
        engine.Step(1.0 / 60.0);
        bare->Record();
        bare->RecordSteps(steps);
    }
    bare->ForgetSources();
    return bare;
}

void BM_CrowdFloorBareBullet(benchmark::State& state) {
    const int dancers = static_cast<int>(state.range(0));
    const auto bare = RecordedFloor(state, dancers, state.range(1) != 0, state.range(2) != 0);
    if (!bare) return;
    int frame = 0;
    const long long before = orbdance_bench::HeapAllocations();
    for (auto _ : state) {
        bare->Frame(frame % bare->recordedFrames());
        ++frame;
    }
    state.counters["allocations"] = static_cast<double>(orbdance_bench::HeapAllocations() - before);
    state.counters["bodies"] = static_cast<double>(bare->bodies());
    state.counters["colliders"] = static_cast<double>(bare->colliders());
    state.counters["pairs_per_step"] = bare->pairsPerStep();
    state.counters["us_per_dancer"] =
        benchmark::Counter(static_cast<double>(dancers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The crowd frame beside its floor in one run: the floor of the game's crowd (one kinematic
// compound per dancer, the game's pairs) recorded from one engine, then the same 60 frames of
// a fresh engine built the same way (same seed, same stretch of game time) and the floor's
// replay of them, each timed on its own. `ratio` is the engine's frame over the floor's.
void BM_CrowdScaleBesideFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int dancers = static_cast<int>(state.range(0));
    const auto bare = RecordedFloor(state, dancers, true, true);
    if (!bare) return;
    engine::Engine engine;
    orbdance_bench::CrowdScaleScene scene;
    if (const std::string error = orbdance_bench::StartCrowdScale(engine, dancers, scene); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double engineSeconds = 0, floorSeconds = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const long long before = orbdance_bench::HeapAllocations();
        for (int f = 0; f < kCrowdFloorFrames; ++f) engine.Step(1.0 / 60.0);
        allocations += orbdance_bench::HeapAllocations() - before;
        const auto middle = Clock::now();
        for (int f = 0; f < kCrowdFloorFrames; ++f) bare->Frame(f);
        const auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        floorSeconds += std::chrono::duration<double>(end - middle).count();
    }
    orbdance_bench::RequireNoAllocations(state, allocations, "crowd frames");
    const double frames = static_cast<double>(state.iterations()) * kCrowdFloorFrames;
    state.counters["frame_us"] = engineSeconds * 1e6 / frames;
    state.counters["floor_us"] = floorSeconds * 1e6 / frames;
    state.counters["ratio"] = floorSeconds > 0 ? engineSeconds / floorSeconds : 0;
    state.counters["us_per_dancer"] = engineSeconds * 1e6 / frames / dancers;
    state.counters["floor_us_per_dancer"] = floorSeconds * 1e6 / frames / dancers;
    state.counters["pairs_per_step"] = bare->pairsPerStep();
}

// The same sizes, frames and smoke-run rule as BM_CrowdScaleHeadlessFrame.
const bool crowdFloorRegistered = [] {
    const bool smoke = std::getenv("ORBDANCE_BENCH_SMOKE") != nullptr;
    auto* motion = benchmark::RegisterBenchmark("BM_CrowdFloorMotionOnly", BM_CrowdFloorMotionOnly);
    motion->Arg(100);
    if (!smoke) motion->Arg(1000)->Arg(5000);
    // layer9pairs 1 pairs layer 9 with itself, as the game does; 0 leaves those pairs out (what
    // the floor would be if the game ignored collisions among the crowd's colliders).
    // compound 1 makes each dancer one kinematic body of its six spheres instead of seven bodies.
    auto* bare = benchmark::RegisterBenchmark("BM_CrowdFloorBareBullet", BM_CrowdFloorBareBullet);
    bare->ArgNames({"dancers", "layer9pairs", "compound"});
    for (const int dancers : {100, 1000, 5000})
        if (dancers == 100 || !smoke)
            bare->Args({dancers, 1, 0})->Args({dancers, 0, 0})->Args({dancers, 1, 1})->Args({dancers, 0, 1});
    for (auto* bench : {motion, bare}) bench->Iterations(kCrowdFloorFrames)->Unit(benchmark::kMicrosecond);
    // Each iteration is the 60 frames twice, the engine's and the floor's.
    auto* beside = benchmark::RegisterBenchmark("BM_CrowdScaleBesideFloor", BM_CrowdScaleBesideFloor);
    beside->Arg(100);
    if (!smoke) beside->Arg(1000)->Arg(5000);
    beside->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
