// The physics wrapper beside a bare Bullet world holding the same bodies, at the game's size
// (311 colliders: a floor, 30 dancers of a kinematic root with 9 bone spheres each, 40 loose
// debris boxes) and ten times the crowd (3,101 colliders). Both worlds are built in this one
// program and stepped at 50 Hz after the debris has settled.
//
// The bare world does what the wrapper does for the game, and no more: the same shapes (a
// compound of bones per dancer, a box as the floor's and each piece's own shape), all pairs
// filtered alike, kinematic roots standing still (asleep, as the wrapper keeps a still
// kinematic body), dynamic bodies' poses and velocities read back, and the step's contact
// manifolds walked once.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "support/allocation_counter.h"
#include "support/physics_stage.h"

namespace {

constexpr float kVersusStep = 0.02f;
constexpr int kVersusSettleSteps = 250;  // the debris lands, then rests long enough to sleep

struct VersusLayout {
    int dancers;
    int pieces;
};

VersusLayout VersusLayoutFor(int scale) {
    return {30 * scale, 40 * scale};
}

btVector3 VersusDancerAt(int d) {
    return btVector3(static_cast<float>(d % 20) * 4 - 40, 0, static_cast<float>(d / 20) * 4);
}

btVector3 VersusPieceAt(int p) {
    return btVector3(static_cast<float>(p % 20) * 1.5f - 15, 1, -8 - static_cast<float>(p / 20) * 1.5f);
}

constexpr float kVersusFloorSize = 160;

engine::Vector3 VersusAt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

void BuildVersusWrapperStage(int scale) {
    const VersusLayout layout = VersusLayoutFor(scale);
    orbdance_bench::PhysicsStage stage;
    stage.floorSize = kVersusFloorSize;
    stage.dancers = layout.dancers;
    stage.dancerAt = [](int d) { return VersusAt(VersusDancerAt(d)); };
    stage.pieces = layout.pieces;
    stage.pieceAt = [](int p) { return VersusAt(VersusPieceAt(p)); };
    orbdance_bench::BuildPhysicsStage(stage);
}

void BM_WrapperStep(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    engine::Engine context;
    BuildVersusWrapperStage(static_cast<int>(state.range(0)));
    engine::PhysicsWorld& world = context.GetSystem<engine::PhysicsWorld>();
    for (int i = 0; i < kVersusSettleSteps; ++i) world.Simulate(kVersusStep);
    const long long before = orbdance_bench::HeapAllocations();
    for (auto _ : state) world.Simulate(kVersusStep);
    orbdance_bench::RequireNoAllocations(state, orbdance_bench::HeapAllocations() - before, "physics steps");
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(BM_WrapperStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// ---- the same bodies in Bullet alone ----

class VersusBareWorld {
public:
    explicit VersusBareWorld(int scale)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        const VersusLayout layout = VersusLayoutFor(scale);
        floorShape_ =
            std::make_unique<btBoxShape>(btVector3(kVersusFloorSize / 2, 0.5f, kVersusFloorSize / 2));
        boneShape_ = std::make_unique<btSphereShape>(orbdance_bench::kStageBoneRadius);
        pieceShape_ = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));

        auto floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(floorShape_.get());
        floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor->forceActivationState(ISLAND_SLEEPING);  // as the wrapper keeps its static colliders
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_.addCollisionObject(floor.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        statics_.push_back(std::move(floor));

        for (int d = 0; d < layout.dancers; ++d) {
            btCompoundShape& bones = Compound();
            for (int b = 0; b < orbdance_bench::kStageBones; ++b)
                bones.addChildShape(btTransform(btQuaternion::getIdentity(),
                                                btVector3(0, orbdance_bench::kStageBoneStep * (b + 1), 0)),
                                    boneShape_.get());
            btRigidBody& body =
                AddBody(bones, 0, btTransform(btQuaternion::getIdentity(), VersusDancerAt(d)));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // The dancers stand still here: asleep, as the wrapper keeps a still kinematic body
            // (Bullet then neither refreshes their bounds nor saves their motion each step).
            body.forceActivationState(ISLAND_SLEEPING);
            kinematic_.push_back(&body);
        }
        for (int p = 0; p < layout.pieces; ++p) {
            dynamic_.push_back(
                &AddBody(*pieceShape_, 1, btTransform(btQuaternion::getIdentity(), VersusPieceAt(p))));
        }
    }

    ~VersusBareWorld() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
        for (auto& object : statics_) world_.removeCollisionObject(object.get());
    }

    void Step() {
        world_.stepSimulation(kVersusStep, 0, kVersusStep);
        for (btRigidBody* body : dynamic_) {
            const btTransform& pose = body->getWorldTransform();
            read_ += pose.getOrigin() + body->getLinearVelocity() + body->getAngularVelocity();
        }
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) read_ += m->getContactPoint(j).m_normalWorldOnB;
        }
        benchmark::DoNotOptimize(read_);
    }

    int colliders() const {
        return static_cast<int>(statics_.size() + kinematic_.size() * orbdance_bench::kStageBones +
                                dynamic_.size());
    }

private:
    btCompoundShape& Compound() {
        compounds_.push_back(std::make_unique<btCompoundShape>(true, 1));
        return *compounds_.back();
    }

    btRigidBody& AddBody(btCollisionShape& shape, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        return *bodies_.back();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::unique_ptr<btCollisionShape> floorShape_, boneShape_, pieceShape_;
    std::vector<std::unique_ptr<btCompoundShape>> compounds_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> kinematic_, dynamic_;
    btVector3 read_{0, 0, 0};
};

void BM_BareBulletStep(benchmark::State& state) {
    VersusBareWorld world(static_cast<int>(state.range(0)));
    for (int i = 0; i < kVersusSettleSteps; ++i) world.Step();
    const long long before = orbdance_bench::HeapAllocations();
    for (auto _ : state) world.Step();
    state.counters["allocations"] = static_cast<double>(orbdance_bench::HeapAllocations() - before);
    state.counters["colliders"] = world.colliders();
}
BENCHMARK(BM_BareBulletStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
