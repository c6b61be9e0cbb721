/*
 * Keeps the colliders and bodies that Bullet simulates and runs their steps. Joining creates an
 * entry, links it to its component both ways and queues it; a later sync brings the Bullet objects
 * up to date, and leaving undoes those links before the entry is kept for reuse. A step syncs,
 * simulates, writes poses back, collects contacts and then delivers events. Pairs are filtered
 * twice: by slot in the broadphase, then by layer matrix for each pair of primitives. Both filters
 * find their data through Bullet's user pointers, so these must stay valid while an object is in
 * the world.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/frame_phase.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

void CheckMatrixLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
}

// Where the layer matrix applies, collider by collider: Bullet asks it for every pair of a
// compound's children and another shape, and the near callback below for two primitives. A
// compound (no user pointer) passes: its children are asked on their own.
bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
    const auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
    if (!ea || !eb) return true;
    // The matrix is reached through the entry because this function is shared by every world and
    // captures none. Both shapes come from one dispatcher, so either entry's world would do.
    return ea->world->LayersCollide(ea->layer, eb->layer);
}

void LayeredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet's own test first: a pair it would skip anyway (both at rest) costs no look at
    // the shapes.
    if (!dispatcher.needsCollision(a, b)) return;
    // Decides only when both shapes are primitives. If either is a compound this passes, and
    // Bullet's child hooks ask again for each child.
    if (!ChildPairCollides(a->getCollisionShape(), b->getCollisionShape())) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const Slot* s0 = PhysicsWorldImpl::SlotOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Slot* s1 = PhysicsWorldImpl::SlotOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    // An object with no slot or no colliders never pairs, so a body without solid colliders costs
    // nothing in the narrow phase.
    if (!s0 || !s1 || s0->children.empty() || s1->children.empty()) return false;
    if (!s0->body && !s1->body) return false;  // static against static never reports
    // A trigger riding a body has its own object, but its slot names that body, so it does not
    // report the body's own colliders.
    if (s0->body && s0->body == s1->body) return false;
    return true;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& world_owner)
    : owner(world_owner),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())),
      emptyShape(std::make_unique<btEmptyShape>()) {
    // While this callback is set, Bullet skips its own group and mask test, so PairFilter alone
    // decides which pairs are kept.
    world->getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Sleeping bodies keep their bounds; everything that moves one wakes it first.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(btVector3(0, 0, 0));  // each body gets its own gravity every step
    // These two hooks are process-wide globals in Bullet. Each world installs the same stateless
    // function, so several worlds can exist side by side.
    gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
    gCompoundChildShapePairCallback = &ChildPairCollides;
    dispatcher->setNearCallback(&LayeredNearCallback);
}

// The entry tables are declared after the Bullet world and so are destroyed before it. Each object
// must leave the world here, or the world would still point at freed objects. Clearing the back
// pointers lets components outlive the world.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    colliders.ForEach([this](ColliderEntry& e) {
        if (e.ownInWorld) world->removeCollisionObject(e.ownObject.get());
        Unfollow(e);
        e.collider->world_ = nullptr;
        e.collider->entry_ = nullptr;
    });
    bodies.ForEach([this](BodyEntry& b) {
        if (b.inWorld) world->removeRigidBody(b.body.get());
        Unfollow(b);
        b.rigidbody->world_ = nullptr;
        b.rigidbody->entry_ = nullptr;
    });
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<PhysicsWorldImpl>(*this)) {
    // Bit j of row i says whether layers i and j collide; all ones lets every pair collide.
    for (auto& row : matrix_) row = 0xFFFFFFFFu;
    hook_ =
        engine_.AddPhaseHook(FramePhase::PhysicsStep, [this] { Simulate(engine_.time().fixedDeltaTime); });
    loadedHandler_ = engine_.sceneLoaded.Add([this](Scene& scene) { impl_->ReserveFor(scene); });
    heldHandler_ = engine_.objectHeld.Add([this](GameObject& copy) { impl_->ReserveFor(copy); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook and both handlers capture this world, so they go before the implementation they
    // call into.
    engine_.RemovePhaseHook(hook_);
    engine_.sceneLoaded.Remove(loadedHandler_);
    engine_.objectHeld.Remove(heldHandler_);
    impl_.reset();
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
        throw std::invalid_argument("gravity must be finite");
    // Setting the same value again returns here and so does not disturb sleeping bodies.
    if (value == gravity_) return;
    gravity_ = value;
    // Each body takes gravity at its step: sleepers too look again (and wake).
    impl_->bodies.ForEach([this](BodyEntry& b) { impl_->Touch(b); });
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckMatrixLayer(layer1);
    CheckMatrixLayer(layer2);
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
    // The matrix is kept symmetric. Ignoring layers 3 and 5 clears bit 5 of row 3 (0xFFFFFFDF) and
    // bit 3 of row 5 (0xFFFFFFF7), so either order of lookup agrees.
    const auto bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        matrix_[layer1] &= ~bit2;
        matrix_[layer2] &= ~bit1;
    } else {
        matrix_[layer1] |= bit2;
        matrix_[layer2] |= bit1;
    }
    matrixChanged_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // Checked here because LayersCollide answers false for a bad layer, which would read as an
    // ignored pair.
    CheckMatrixLayer(layer1);
    CheckMatrixLayer(layer2);
    return !LayersCollide(layer1, layer2);
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
    // Returns false instead of throwing because Bullet's callbacks reach this in the middle of a
    // step; a collider on layer 40, say, just meets nothing.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (matrix_[layer1] >> layer2) & 1u;
}

void PhysicsWorld::Simulate(float seconds) {
    if (simulating_) throw std::logic_error("a physics step cannot start inside another one");
    if (!std::isfinite(seconds) || seconds <= 0)
        throw std::invalid_argument("a physics step must be a positive number of seconds");
    simulating_ = true;
    // Clears the flag on exceptions too. It stays set through delivery, so an event callback that
    // steps this same world gets the logic_error.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{simulating_};
    impl_->Sync(true, seconds);
    // With zero substeps Bullet takes the whole time as one step, rather than cutting it up and
    // carrying a remainder to the next call.
    impl_->world->stepSimulation(seconds, 0, seconds);
    impl_->WriteBack();
    impl_->CollectContacts();
    impl_->FinishStep();
    // Delivered from a copy's storage: a callback may step a world of its own.
    std::vector<PairEvent> events;
    std::vector<PairEvent::Point> points;
    events.swap(impl_->stepEvents);
    points.swap(impl_->stepPoints);
    impl_->Deliver(events, points);
    events.clear();
    points.clear();
    // The swap left the member without storage, so the emptied buffer normally goes back and the
    // next step reuses its capacity.
    if (impl_->stepEvents.capacity() < events.capacity()) impl_->stepEvents.swap(events);
    if (impl_->stepPoints.capacity() < points.capacity()) impl_->stepPoints.swap(points);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(false, 0);
}

bool Rigidbody::IsSleeping() const {
    // A still kinematic body sleeps to Bullet too, but it has nothing to wake from.
    return entry_ && entry_->inWorld && !entry_->kinematic &&
           entry_->body->getActivationState() == ISLAND_SLEEPING;
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return *impl_->world;
}

PhysicsWorld::BulletObjectFacts PhysicsWorld::FactsOf(const btCollisionObject& object) const {
    const Slot* slot = PhysicsWorldImpl::SlotOf(&object);
    if (!slot) return {};
    return {slot->body, !slot->children.empty()};
}

int PhysicsWorld::LayerOf(const btCollisionShape& shape) const {
    // Tested before the user pointer is read, so a compound or the empty shape is never taken for
    // a collider's primitive.
    if (!shape.isConvex()) return -1;
    const auto* e = static_cast<const ColliderEntry*>(shape.getUserPointer());
    return e ? e->layer : -1;
}

// ---------------- membership ----------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_ == this) return;
    if (collider.world_) collider.world_->Remove(collider);
    // The id is given once and kept when the collider leaves, so on rejoining it returns to its
    // old place in the iteration order. Zero means none yet; colliders and bodies draw from the
    // same counter.
    if (collider.physicsId_ == 0) collider.physicsId_ = ++nextId_;
    std::unique_ptr<ColliderEntry> entry = impl_->NewColliderEntry(collider);
    entry->world = this;
    entry->collider = &collider;
    entry->ref = Ref<Collider>(collider);
    entry->id = collider.physicsId_;
    entry->ownSlot.children = {entry.get()};
    collider.world_ = this;
    // This raw pointer survives growth of the table, which moves the owning pointers but not the
    // entries.
    collider.entry_ = entry.get();
    impl_->Follow(*entry);
    impl_->dirtyColliders.Add(*entry);
    // Copied first because the entry may already be moved from when the other argument is
    // evaluated.
    const std::uint64_t id = entry->id;
    impl_->colliders.Insert(id, std::move(entry));
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this || !collider.entry_) return;
    ColliderEntry& e = *collider.entry_;
    if (e.inBody) impl_->DetachFromBody(e);
    impl_->RemoveOwnObject(e);
    // A trigger is not in the compound but still rides the body, so the link is cleared whether or
    // not the detach above ran.
    PhysicsWorldImpl::SetBody(e, nullptr);
    impl_->Unfollow(e);
    // The list holds raw pointers, so the entry must be off it before it is handed over.
    impl_->dirtyColliders.Drop(e);
    collider.world_ = nullptr;
    collider.entry_ = nullptr;
    impl_->Park(collider, impl_->colliders.Take(e.id));
}

void PhysicsWorld::Unpark(const Collider& collider) {
    impl_->Unpark(collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_ == this) return;
    if (body.world_) body.world_->Remove(body);
    if (body.physicsId_ == 0) body.physicsId_ = ++nextId_;
    std::unique_ptr<BodyEntry> entry = impl_->NewBodyEntry();
    entry->rigidbody = &body;
    entry->ref = Ref<Rigidbody>(body);
    entry->id = body.physicsId_;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, impl_->emptyShape.get());
    entry->body = std::make_unique<btRigidBody>(info);
    // Dynamic bodies may sleep once at rest (see physics_sync.cpp); a kinematic one never does.
    entry->body->forceActivationState(ACTIVE_TAG);
    // Without this flag Bullet would overwrite the body's gravity with the world's zero gravity
    // when it is added.
    entry->body->setFlags(entry->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    entry->slot.object = entry->body.get();
    entry->slot.body = entry.get();
    entry->body->setUserPointer(&entry->slot);
    // Set before setMotionState, which at once calls getWorldTransform on the motion.
    entry->motion.world = impl_.get();
    entry->motion.entry = entry.get();
    entry->body->setMotionState(&entry->motion);
    body.world_ = this;
    body.entry_ = entry.get();
    impl_->Follow(*entry);
    impl_->Touch(*entry);
    // Colliders that moved alone until now join this body at the next sync.
    const std::uint64_t id = entry->id;
    impl_->bodies.Insert(id, std::move(entry));
    // Makes the map from objects to bodies out of date, so colliders look for their body again at
    // the next sync.
    ++impl_->bodiesVersion;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this || !body.entry_) return;
    BodyEntry& b = *body.entry_;
    for (ColliderEntry* e : b.riders) {
        // Riders outside the compound have their own object, which followed this body; it leaves
        // the world with it.
        if (!e->inBody) impl_->RemoveOwnObject(*e);
        e->inBody = false;
        // Reset directly while the riders list is being walked; the list is emptied in one go
        // afterwards.
        e->body = nullptr;
    }
    b.riders.clear();
    b.slot.children.clear();
    impl_->RemoveBodyFromWorld(b);
    impl_->Unfollow(b);
    impl_->queryBodies.Drop(b);
    impl_->stepBodies.Drop(b);
    body.world_ = nullptr;
    body.entry_ = nullptr;
    impl_->Recycle(impl_->bodies.Take(b.id));
    ++impl_->bodiesVersion;
}

}  // namespace engine
