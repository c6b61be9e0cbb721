// What the whole autoplayed level's physics costs at best: BM_LevelFloorBareBullet replays the
// physics of one run of BM_AutoplayWholeLevel's level in a bare Bullet world, for comparison
// with that benchmark in the same run.
//
// The level is played once with a recorder on the wrapper's own Bullet world. Before each
// physics step (Bullet's pre-tick callback, after the wrapper's sync) it notes what changed
// since that world's last step: objects that joined or left (their shapes, masses, flags and
// pair filtering copied), the poses of static and kinematic objects, compound children moved,
// dynamic bodies teleported or given velocities, forces and gravity, activation states. The
// replay builds the same objects in a world of its own, with the wrapper's pair rules (no
// static pairs, none within a body, the layer matrix on every primitive pair), applies each
// step's changes, steps as the wrapper does, reads every awake dynamic body back and walks
// the contact manifolds once. Casts are not replayed: the floor is the steps alone.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/content_files.h"
#include "engine/content/content_project.h"
#include "engine/core/frame_phase.h"
#include "engine/core/log.h"
#include "engine/physics/layer_names.h"
#include "engine/physics/physics_world.h"
#include "game/game_content_types.h"
#include "support/autoplay_level.h"
#include "support/bare_world_read_back.h"

namespace {

// A shape as the wrapper built it: a primitive with the collider's scale baked in, the empty
// shape of a body without colliders, or a compound of primitives.
struct FloorShape {
    enum class Type { Sphere, Box, CapsuleX, CapsuleY, CapsuleZ, Empty, Compound };
    // Empty also stands for any shape that ShapeOf has no case for; such a shape is replayed as a
    // btEmptyShape, which gives no contacts.
    Type type = Type::Empty;
    btVector3 size{0, 0, 0};  // radius; half extents with the margin; radius and half height
    btScalar margin = 0;
    // Build hands this to Bullet as the shape's user index, where FloorLayersMeet reads it. A
    // negative layer meets every other layer.
    int layer = -1;
    // Indexes into FloorRecord::shapes. ShapeOf stores the children before their compound, so each
    // index is lower than the compound's own.
    std::vector<std::pair<btTransform, int>> children;  // place and shape index
};

// An object as it joined the world.
struct FloorObject {
    // Chooses how Add rebuilds the object: as a btRigidBody, or as a plain btCollisionObject, in
    // which case the rigid body fields below keep their defaults.
    bool rigid = false;
    int collisionFlags = 0;
    int group = 0, mask = 0;
    int shape = 0;
    btTransform pose = btTransform::getIdentity();
    int activation = ACTIVE_TAG;
    btScalar friction = 0, restitution = 0, rollingFriction = 0, spinningFriction = 0;
    // Copied like the friction values because it changes which contact points the solver works on,
    // and so what a step costs.
    btScalar contactThreshold = 0;
    // Rigid bodies.
    btScalar mass = 0;
    btVector3 inertia{0, 0, 0};
    btScalar linearDamping = 0, angularDamping = 0, linearSleep = 0, angularSleep = 0;
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    int bodyFlags = 0;
    btVector3 gravity{0, 0, 0};
    btVector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
    // Kept apart from the pose because Bullet works out a kinematic body's velocity from the
    // distance between the two.
    btTransform interpolation = btTransform::getIdentity();
    // The pair filter's view: the body it moves with (a key only) and whether it pairs.
    std::uintptr_t body = 0;
    bool paired = false;
};

// One difference between two steps, written by FloorRecorder::Note and carried out by
// FloorReplay::Apply. Which fields count depends on the kind: Join and Leave use the object alone;
// Pose and Child put a transform in pose; Velocity holds linear in a and angular in b; Force holds
// force in a and torque in b; Gravity uses a; Activation puts the state in value and the time at
// rest in a.x.
struct FloorChange {
    enum class Kind : std::uint8_t {
        Join,
        Leave,
        Reshape,
        Pose,
        Velocity,
        Activation,
        Gravity,
        Force,
        Child,
        Pairing
    };
    Kind kind;
    std::uint32_t object;    // index into the record's objects, one per stay in the world
    std::int32_t value = 0;  // shape, activation or child index; whether it pairs
    btTransform pose = btTransform::getIdentity();
    btVector3 a{0, 0, 0}, b{0, 0, 0};
    std::uintptr_t body = 0;  // the body it moves with, for Pairing
};

// The whole level as data, filled by FloorRecorder and then read by every FloorReplay. Its lists
// only grow while recording, so an index taken once stays good.
struct FloorRecord {
    std::vector<FloorShape> shapes;
    std::vector<FloorObject> objects;
    std::vector<FloorChange> changes;
    // Running totals, not counts: steps with 3, 0 and 2 changes are stored as 3, 3, 5. A step
    // without changes still needs its entry, since the replay takes one physics step per entry.
    std::vector<std::size_t> stepEnds;  // the end of each step's changes
    // Bit j of layers[i] is set when layers i and j collide.
    std::uint32_t layers[32] = {};
    // Each pre-tick overwrites this, and the replay uses the one value for all its steps, so it
    // counts on the world being stepped at a fixed length.
    btScalar step = 0;
    // What the wrapper's world held after its steps, summed: the replay should match them.
    long long pairs = 0, contacts = 0;
};

// Leaves the pose and both vectors at their defaults. Kinds that need them either fill them in on
// the returned value or are built with braces instead.
FloorChange Change(FloorChange::Kind kind, std::uint32_t object, std::int32_t value = 0) {
    FloorChange c{kind, object};
    c.value = value;
    return c;
}

// Compares exactly. With a tolerance, small moves by the game would go unrecorded and the replay
// would drift from the level.
bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// Watches the wrapper's Bullet world through one level.
class FloorRecorder {
public:
    // Takes over the world's pre-tick callback and its user info pointer, so nothing else may use
    // either while recording. The layer matrix is read once, here: a later change to it would not
    // reach the record. Both the world and the record must outlive the recorder's use.
    FloorRecorder(engine::PhysicsWorld& world, FloorRecord& record) : world_(world), record_(record) {
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j)
                if (world.LayersCollide(i, j)) record_.layers[i] |= 1u << j;
        // Ends with the world: the recorder is used only while the level plays.
        world.bulletWorld().setInternalTickCallback(&FloorRecorder::PreTick, this, true);
    }
    // The world holds this object's address as its user info, so a copy would not be the one
    // called back.
    FloorRecorder(const FloorRecorder&) = delete;
    FloorRecorder& operator=(const FloorRecorder&) = delete;

    // After each step: what the world holds now is what the next step starts from, unless
    // the wrapper changes it.
    void AfterStep() {
        btDiscreteDynamicsWorld& world = world_.bulletWorld();
        // Summed over all steps in the same way as in FloorReplay::Run, so that the per-step
        // averages can be compared.
        record_.pairs += world.getPairCache()->getNumOverlappingPairs();
        for (int i = 0; i < world.getDispatcher()->getNumManifolds(); ++i)
            record_.contacts += world.getDispatcher()->getManifoldByIndexInternal(i)->getNumContacts();
        // Takes the step's own results as the new baseline. Without it, Note would record the
        // solver's work as teleports: a body that fell from 2 to 1.99 must be seen at 1.99, so
        // that the next pre-tick finds no change. The keys are dereferenced here, so an object
        // must not be destroyed between the pre-tick and this call.
        for (auto& [object, seen] : live_) {
            seen.activation = object->getActivationState();
            seen.deactivationTime = object->getDeactivationTime();
            if (const btRigidBody* body = btRigidBody::upcast(object);
                body && !body->isStaticOrKinematicObject()) {
                // Static and kinematic objects are left out: their poses are set from outside the
                // solver, and Note must see each such move as a change.
                seen.pose = body->getWorldTransform();
                seen.velocity = body->getLinearVelocity();
                seen.angularVelocity = body->getAngularVelocity();
            }
        }
    }

private:
    // The last known state of one object in the world, which Note compares with the present one.
    // Join fills it; Note and AfterStep keep it up to date.
    struct Seen {
        std::uint32_t index = 0;
        const btCollisionShape* shape = nullptr;
        // These pointers and the shape above serve for comparison. Note reads through the shape
        // pointer only once it equals the object's current shape, as the earlier one may no longer
        // exist.
        std::vector<const btCollisionShape*> children;
        int collisionFlags = 0;
        btScalar inverseMass = 0;
        int proxy = 0;  // the broadphase proxy's id: a new one means it left and joined again
        btTransform pose;
        std::vector<btTransform> childPoses;
        int activation = 0;
        // Kept beside the state because a body can be woken while its state still reads active;
        // the time at rest then shows it.
        btScalar deactivationTime = 0;
        btVector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0}, gravity{0, 0, 0};
        engine::PhysicsWorld::BulletObjectFacts facts;
    };

    // Static because Bullet takes a plain function pointer; the recorder comes back through the
    // world's user info. The end of the step is stored after Note has added its changes, and also
    // when it added none.
    static void PreTick(btDynamicsWorld* world, btScalar step) {
        auto& self = *static_cast<FloorRecorder*>(world->getWorldUserInfo());
        self.record_.step = step;
        self.Note(*world);
        self.record_.stepEnds.push_back(self.record_.changes.size());
    }

    // Copies a shape into the record and returns its index. Compounds recurse, and the children
    // are stored first: a compound of two boxes in an empty record gives boxes 0 and 1 and
    // compound 2. The shape is built in a local and pushed last, because the recursion may
    // reallocate the list. A shape met twice is stored twice.
    int ShapeOf(const btCollisionShape& shape) {
        FloorShape s;
        s.margin = shape.getMargin();
        s.layer = world_.LayerOf(shape);
        switch (shape.getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                s.type = FloorShape::Type::Sphere;
                s.size.setX(static_cast<const btSphereShape&>(shape).getRadius());
                break;
            case BOX_SHAPE_PROXYTYPE:
                s.type = FloorShape::Type::Box;
                // Made from these and given its margin, a box keeps the same outline.
                s.size = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& capsule = static_cast<const btCapsuleShape&>(shape);
                const int axis = capsule.getUpAxis();
                s.type = axis == 0   ? FloorShape::Type::CapsuleX
                         : axis == 1 ? FloorShape::Type::CapsuleY
                                     : FloorShape::Type::CapsuleZ;
                // Bullet's half height covers the cylinder part alone: radius 0.5 and half height
                // 1 make a capsule 3 long in all.
                s.size = btVector3(capsule.getRadius(), capsule.getHalfHeight(), 0);
                break;
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                s.type = FloorShape::Type::Compound;
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    s.children.emplace_back(compound.getChildTransform(i),
                                            ShapeOf(*compound.getChildShape(i)));
                break;
            }
            default:
                s.type = FloorShape::Type::Empty;
        }
        record_.shapes.push_back(std::move(s));
        return static_cast<int>(record_.shapes.size()) - 1;
    }

    // Lists a compound's direct children, and their places when poses is given. For any other
    // shape the lists come out empty, which Note relies on: a non-empty list tells it that the
    // shape can be cast to a compound.
    static void ChildrenOf(const btCollisionShape& shape, std::vector<const btCollisionShape*>& out,
                           std::vector<btTransform>* poses) {
        out.clear();
        if (poses) poses->clear();
        if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return;
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            out.push_back(compound.getChildShape(i));
            if (poses) poses->push_back(compound.getChildTransform(i));
        }
    }

    // Copies everything Add needs to rebuild the object and stores the same values as the baseline
    // for later comparison. The object must already be in the world, since its group, mask and id
    // are read from its broadphase proxy. Each call makes a new entry in the record, also for an
    // object that was there before.
    void Join(btCollisionObject& object) {
        FloorObject o;
        const btRigidBody* body = btRigidBody::upcast(&object);
        o.rigid = body != nullptr;
        o.collisionFlags = object.getCollisionFlags();
        o.group = object.getBroadphaseHandle()->m_collisionFilterGroup;
        o.mask = object.getBroadphaseHandle()->m_collisionFilterMask;
        o.shape = ShapeOf(*object.getCollisionShape());
        o.pose = object.getWorldTransform();
        o.interpolation = object.getInterpolationWorldTransform();
        o.activation = object.getActivationState();
        o.friction = object.getFriction();
        o.restitution = object.getRestitution();
        o.rollingFriction = object.getRollingFriction();
        o.spinningFriction = object.getSpinningFriction();
        o.contactThreshold = object.getContactProcessingThreshold();
        const engine::PhysicsWorld::BulletObjectFacts facts = world_.FactsOf(object);
        o.body = reinterpret_cast<std::uintptr_t>(facts.body);
        o.paired = facts.paired;
        Seen seen;
        seen.facts = facts;
        if (body) {
            // Bullet keeps the inverse: 0.5 gives a mass of 2. An inverse of 0 is recorded as mass
            // 0, which avoids the division and which Bullet reads as immovable.
            o.mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
            o.inertia = body->getLocalInertia();
            o.linearDamping = body->getLinearDamping();
            o.angularDamping = body->getAngularDamping();
            o.linearSleep = body->getLinearSleepingThreshold();
            o.angularSleep = body->getAngularSleepingThreshold();
            o.linearFactor = body->getLinearFactor();
            o.angularFactor = body->getAngularFactor();
            o.bodyFlags = body->getFlags();
            o.gravity = body->getGravity();
            o.velocity = body->getLinearVelocity();
            o.angularVelocity = body->getAngularVelocity();
            seen.inverseMass = body->getInvMass();
            seen.gravity = o.gravity;
            seen.velocity = o.velocity;
            seen.angularVelocity = o.angularVelocity;
        }
        record_.objects.push_back(o);
        seen.index = static_cast<std::uint32_t>(record_.objects.size()) - 1;
        seen.shape = object.getCollisionShape();
        // Read together with the shape, so that the first comparison in Note finds no change in
        // the children.
        ChildrenOf(*seen.shape, seen.children, &seen.childPoses);
        seen.collisionFlags = o.collisionFlags;
        seen.proxy = object.getBroadphaseHandle()->m_uniqueId;
        seen.pose = o.pose;
        seen.activation = o.activation;
        seen.deactivationTime = object.getDeactivationTime();
        record_.changes.push_back(Change(FloorChange::Kind::Join, seen.index));
        live_[&object] = std::move(seen);
    }

    // Uses the pointer as a key and does not dereference it, because an object that left the world
    // may be gone by now. It must be in live_. Erasing makes the caller's iterator to the entry
    // invalid.
    void Leave(const btCollisionObject* object) {
        auto it = live_.find(object);
        record_.changes.push_back(Change(FloorChange::Kind::Leave, it->second.index));
        live_.erase(it);
    }

    // Turns the difference between the world and the last known state into changes. Objects that
    // left come first, then each object present is either joined or compared: shape, pose,
    // velocity, gravity, force, pairing and activation, in that order. The replay applies them in
    // the same order, so an object that is moved and woken in one step is still at rest when its
    // move is applied.
    void Note(btDynamicsWorld& world) {
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        present_.clear();
        for (int i = 0; i < objects.size(); ++i) present_.insert(objects[i]);
        // Left in the order they had in the world.
        order_.clear();
        for (const auto& [object, seen] : live_)
            if (!present_.count(object)) order_.emplace_back(seen.index, object);
        // The map's order is unspecified, so the indexes, which are unique, settle it. Collecting
        // the objects first also keeps Leave from erasing entries of live_ while the loop above
        // walks it.
        std::sort(order_.begin(), order_.end());
        for (const auto& [index, object] : order_) Leave(object);
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject& object = *objects[i];
            auto it = live_.find(&object);
            const btRigidBody* body = btRigidBody::upcast(&object);
            // Taken out and put back since the last step (a body that changed its kind, mass
            // or compound), or changed in place in a way the wrapper only does that way.
            if (it != live_.end() && (it->second.proxy != object.getBroadphaseHandle()->m_uniqueId ||
                                      it->second.collisionFlags != object.getCollisionFlags() ||
                                      (body && it->second.inverseMass != body->getInvMass()))) {
                Leave(&object);
                // Leave has erased the entry this pointed to. The end iterator sends the object on
                // to Join, as a new entry in the record.
                it = live_.end();
            }
            if (it == live_.end()) {
                Join(object);
                continue;
            }
            Seen& seen = it->second;
            // Reads the current children into the scratch list, because the same compound object
            // can have gained or lost children while its address stayed the same.
            ChildrenOf(*object.getCollisionShape(), children_, nullptr);
            if (seen.shape != object.getCollisionShape() || seen.children != children_) {
                seen.shape = object.getCollisionShape();
                record_.changes.push_back(
                    Change(FloorChange::Kind::Reshape, seen.index, ShapeOf(*seen.shape)));
                // The new shape was recorded with its children in their present places, so these
                // are the baseline from now on and no Child changes are needed for this step.
                ChildrenOf(*seen.shape, seen.children, &seen.childPoses);
            } else if (!seen.children.empty()) {
                const auto& compound = static_cast<const btCompoundShape&>(*seen.shape);
                for (int k = 0; k < compound.getNumChildShapes(); ++k) {
                    const btTransform& place = compound.getChildTransform(k);
                    if (SameTransform(place, seen.childPoses[static_cast<std::size_t>(k)])) continue;
                    seen.childPoses[static_cast<std::size_t>(k)] = place;
                    // The child's index holds in the replay too: Build adds the children in the
                    // order they were recorded.
                    record_.changes.push_back({FloorChange::Kind::Child, seen.index, k, place});
                }
            }
            // For dynamic bodies AfterStep has already stored where the solver left them, so a
            // difference here is a move made from outside the step.
            if (!SameTransform(seen.pose, object.getWorldTransform())) {
                seen.pose = object.getWorldTransform();
                record_.changes.push_back({FloorChange::Kind::Pose, seen.index, 0, seen.pose});
            }
            if (body && !body->isStaticOrKinematicObject()) {
                // Kinematic bodies' velocities are Bullet's, from their moves.
                if (seen.velocity != body->getLinearVelocity() ||
                    seen.angularVelocity != body->getAngularVelocity()) {
                    seen.velocity = body->getLinearVelocity();
                    seen.angularVelocity = body->getAngularVelocity();
                    record_.changes.push_back({FloorChange::Kind::Velocity, seen.index, 0, btTransform(),
                                               seen.velocity, seen.angularVelocity});
                }
                if (seen.gravity != body->getGravity()) {
                    seen.gravity = body->getGravity();
                    record_.changes.push_back(
                        {FloorChange::Kind::Gravity, seen.index, 0, btTransform(), seen.gravity});
                }
                // Bullet has applied the step's gravity to awake bodies already; anything
                // beyond it is the game's force.
                const btVector3 force = body->isActive()
                                            ? body->getTotalForce() - body->getGravity() / body->getInvMass()
                                            : body->getTotalForce();
                // A mass of 2 under a gravity of -9.81 has a total force of -19.62 before the
                // step, which leaves zero and records nothing; an added push of 10 leaves 10.
                // There is no baseline to compare with, because Bullet clears forces after each
                // step and they must be recorded anew every time. Both tests allow for rounding in
                // the subtraction.
                if (!force.fuzzyZero() || !body->getTotalTorque().fuzzyZero())
                    record_.changes.push_back({FloorChange::Kind::Force, seen.index, 0, btTransform(), force,
                                               body->getTotalTorque()});
            }
            const engine::PhysicsWorld::BulletObjectFacts facts = world_.FactsOf(object);
            if (facts.body != seen.facts.body || facts.paired != seen.facts.paired) {
                seen.facts = facts;
                FloorChange c = Change(FloorChange::Kind::Pairing, seen.index, facts.paired ? 1 : 0);
                c.body = reinterpret_cast<std::uintptr_t>(facts.body);
                record_.changes.push_back(c);
            }
            // A wake-up shows as the state, or as the time at rest starting over.
            if (seen.activation != object.getActivationState() ||
                seen.deactivationTime != object.getDeactivationTime()) {
                seen.activation = object.getActivationState();
                seen.deactivationTime = object.getDeactivationTime();
                FloorChange c = Change(FloorChange::Kind::Activation, seen.index, seen.activation);
                // The time travels in the first component of a, and Apply takes it from there. A
                // body still marked active whose time at rest went from 0.5 back to 0 is recorded
                // with its old state and a time of 0.
                c.a.setX(seen.deactivationTime);
                record_.changes.push_back(c);
            }
        }
    }

    engine::PhysicsWorld& world_;
    FloorRecord& record_;
    // Holds the objects that were in the world at the last pre-tick, keyed by address.
    std::unordered_map<const btCollisionObject*, Seen> live_;
    // This set and the two lists below are working storage for Note, emptied before each use;
    // nothing in them carries over to the next step.
    std::unordered_set<const btCollisionObject*> present_;
    std::vector<std::pair<std::uint32_t, const btCollisionObject*>> order_;
    std::vector<const btCollisionShape*> children_;
};

// The replay's pair rules, the wrapper's: both sides pair, at least one moves with a body,
// not the same body; primitives meet when their layers do.
const FloorRecord* replayedRecord = nullptr;

// Called for whole objects by FloorNearCallback and for child shapes by Bullet's compound
// algorithms. With layers[3] = 0b1010, a shape on layer 3 meets layer 1 (1010 >> 1 ends in 1) but
// not layer 2. The record comes from a global because these callbacks carry no user data. A layer
// must be below 32.
bool FloorLayersMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const int la = a->getUserIndex(), lb = b->getUserIndex();
    if (la < 0 || lb < 0 || !replayedRecord) return true;
    return (replayedRecord->layers[la] >> lb) & 1u;
}

// Bullet's own near callback with the layer test put before it, so a pair whose layers don't meet
// gets no collision algorithm. Where a shape has no layer the pair passes, and the children of a
// compound are then tested one by one through the compound callbacks.
void FloorNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                       const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(a, b)) return;
    if (!FloorLayersMeet(a->getCollisionShape(), b->getCollisionShape())) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// What the pair filter reads of a replayed object; its user pointer points here.
struct FloorPairing {
    // Zero means the object moves with no body.
    std::uintptr_t body = 0;
    bool paired = false;
};

struct FloorPairFilter final : btOverlapFilterCallback {
    // Decides whether two overlapping boxes become a pair. For paired objects with bodies 0 and 0
    // the answer is no, 7 and 7 no, 7 and 0 yes, 7 and 9 yes. An object without a user pointer
    // makes no pairs.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const FloorPairing*>(
            static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* b = static_cast<const FloorPairing*>(
            static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b || !a->paired || !b->paired) return false;
        if (!a->body && !b->body) return false;
        return !(a->body && a->body == b->body);
    }
};

// One replay of the record, from an empty world.
class FloorReplay {
public:
    // Sizes the object list once for the whole record, with nothing built yet; Add fills an entry
    // when its Join comes up. It also sets Bullet's global compound callbacks and the record
    // pointer, so only one replay may exist at a time.
    explicit FloorReplay(const FloorRecord& record)
        : record_(record),
          dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          objects_(record.objects.size()) {
        // With a callback set, Bullet asks it instead of comparing the groups and masks.
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        // Bullet then refreshes the bounds of active objects alone in each step, which is why
        // Moved has to see to those at rest.
        world_.setForceUpdateAllAabbs(false);
        // Bullet's default is not zero. Here each body brings its own recorded gravity.
        world_.setGravity(btVector3(0, 0, 0));
        dispatcher_.setNearCallback(&FloorNearCallback);
        previousCompound_ = gCompoundChildShapePairCallback;
        previousCompoundCompound_ = gCompoundCompoundChildShapePairCallback;
        gCompoundChildShapePairCallback = &FloorLayersMeet;
        gCompoundCompoundChildShapePairCallback = &FloorLayersMeet;
        replayedRecord = &record_;
    }
    ~FloorReplay() {
        // The objects are declared after the world and so are destroyed before it. They must leave
        // it first, or the world's destructor would reach into freed objects.
        for (Live& live : objects_)
            if (live.object && live.inWorld) Remove(live);
        gCompoundChildShapePairCallback = previousCompound_;
        gCompoundCompoundChildShapePairCallback = previousCompoundCompound_;
        replayedRecord = nullptr;
    }
    FloorReplay(const FloorReplay&) = delete;
    FloorReplay& operator=(const FloorReplay&) = delete;

    // Applies each step's changes, then steps once. The position in the changes runs on from step
    // to step, since stepEnds holds running totals: with ends 3, 3, 5 the second step applies
    // nothing and the third applies changes 3 and 4.
    void Run() {
        std::size_t next = 0;
        for (const std::size_t end : record_.stepEnds) {
            for (; next < end; ++next) Apply(record_.changes[next]);
            // With 0 substeps Bullet takes exactly one step of the given length, with no clock of
            // its own and no interpolation.
            world_.stepSimulation(record_.step, 0, record_.step);
            contacts_ += orbdance_bench::ReadBackAfterStep(dynamic_, dispatcher_, read_);
            pairs_ += world_.getPairCache()->getNumOverlappingPairs();
        }
        // Keeps the compiler from dropping the read-back, whose result is not used otherwise.
        benchmark::DoNotOptimize(read_);
    }
    long long pairs() const { return pairs_; }
    long long contacts() const { return contacts_; }

private:
    struct Live {
        std::unique_ptr<btCollisionObject> object;
        // Reshape adds to this list and the earlier shapes stay until the replay ends, so nothing
        // in the world is left pointing at a freed shape.
        std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the last is the object's own
        FloorPairing pairing;
        bool inWorld = false;
    };

    // The reverse of ShapeOf: children are built into the list before their compound, which holds
    // plain pointers to them. Those pointers and the returned one survive growth of the list,
    // because it moves the owners and not the shapes.
    btCollisionShape* Build(int index, std::vector<std::unique_ptr<btCollisionShape>>& into) {
        const FloorShape& s = record_.shapes[static_cast<std::size_t>(index)];
        std::unique_ptr<btCollisionShape> made;
        switch (s.type) {
            case FloorShape::Type::Sphere:
                made = std::make_unique<btSphereShape>(s.size.x());
                break;
            case FloorShape::Type::Box:
                made = std::make_unique<btBoxShape>(s.size);
                // Setting the margin afterwards keeps the outer size: half extents of 0.5 start as
                // 0.46 plus Bullet's default margin of 0.04, and with a margin of 0.01 become 0.49
                // plus 0.01.
                made->setMargin(s.margin);
                break;
            case FloorShape::Type::CapsuleX:
                // The constructor takes the full height of the cylinder part, so the recorded half
                // is doubled here and for the other two axes.
                made = std::make_unique<btCapsuleShapeX>(s.size.x(), 2 * s.size.y());
                break;
            case FloorShape::Type::CapsuleY:
                made = std::make_unique<btCapsuleShape>(s.size.x(), 2 * s.size.y());
                break;
            case FloorShape::Type::CapsuleZ:
                made = std::make_unique<btCapsuleShapeZ>(s.size.x(), 2 * s.size.y());
                break;
            case FloorShape::Type::Empty:
                made = std::make_unique<btEmptyShape>();
                break;
            case FloorShape::Type::Compound: {
                auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.children.size()));
                for (const auto& [place, child] : s.children)
                    compound->addChildShape(place, Build(child, into));
                made = std::move(compound);
                break;
            }
        }
        made->setUserIndex(s.layer);
        into.push_back(std::move(made));
        return into.back().get();
    }

    // Builds the recorded object and puts it in the world. The collision flags and the pairing
    // must be set before it is added, the activation state after.
    void Add(std::uint32_t index) {
        const FloorObject& o = record_.objects[index];
        Live& live = objects_[index];
        btCollisionShape* shape = Build(o.shape, live.shapes);
        if (o.rigid) {
            // There is no motion state, so the body's pose comes from the record alone, through
            // the start transform here and Pose changes later.
            btRigidBody::btRigidBodyConstructionInfo info(o.mass, nullptr, shape, o.inertia);
            info.m_startWorldTransform = o.pose;
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(o.linearDamping, o.angularDamping);
            body->setSleepingThresholds(o.linearSleep, o.angularSleep);
            body->setLinearFactor(o.linearFactor);
            body->setAngularFactor(o.angularFactor);
            // These must be in place before the body is added: unless they include
            // BT_DISABLE_WORLD_GRAVITY, addRigidBody replaces a dynamic body's gravity with the
            // world's, which is zero here.
            body->setFlags(o.bodyFlags);
            body->setGravity(o.gravity);
            body->setLinearVelocity(o.velocity);
            body->setAngularVelocity(o.angularVelocity);
            live.object = std::move(body);
        } else {
            live.object = std::make_unique<btCollisionObject>();
            live.object->setCollisionShape(shape);
            live.object->setWorldTransform(o.pose);
        }
        btCollisionObject& object = *live.object;
        // Both ways of building the object leave the interpolation transform at a value of their
        // own, so the recorded one goes in afterwards.
        object.setInterpolationWorldTransform(o.interpolation);
        // Replaces the flags the constructor derived from the mass. Adding the body and the test
        // for dynamic bodies below both depend on them.
        object.setCollisionFlags(o.collisionFlags);
        object.setFriction(o.friction);
        object.setRestitution(o.restitution);
        object.setRollingFriction(o.rollingFriction);
        object.setSpinningFriction(o.spinningFriction);
        object.setContactProcessingThreshold(o.contactThreshold);
        live.pairing = {o.body, o.paired};
        // Must come before the object is added, because the broadphase may ask the pair filter
        // about it at once, and an object without this pointer gets no pairs. Bullet keeps the
        // address, so the entry must not move.
        object.setUserPointer(&live.pairing);
        if (btRigidBody* body = btRigidBody::upcast(&object)) {
            world_.addRigidBody(body, o.group, o.mask);
            if (!body->isStaticOrKinematicObject()) dynamic_.push_back(body);
        } else {
            world_.addCollisionObject(&object, o.group, o.mask);
        }
        // Adding a static body puts it to sleep, so the recorded state has to be set last.
        object.forceActivationState(o.activation);
        live.inWorld = true;
    }

    // Takes the object out of the world but keeps it and its shapes until the replay ends. Bodies
    // that are not dynamic are not in dynamic_, and for them the erase does nothing.
    void Remove(Live& live) {
        if (btRigidBody* body = btRigidBody::upcast(live.object.get())) {
            world_.removeRigidBody(body);
            std::erase(dynamic_, body);
        } else {
            world_.removeCollisionObject(live.object.get());
        }
        live.inWorld = false;
    }

    // The next step refreshes the bounds of active objects by itself. One at rest would keep its
    // old bounds, and with them its old pairs, unless they are updated here.
    void Moved(btCollisionObject& object) {
        if (!object.isActive()) world_.updateSingleAabb(&object);
    }

    void Apply(const FloorChange& c) {
        // Handled ahead of the switch because the entry has no object until Add has built it, and
        // the lines below dereference it.
        if (c.kind == FloorChange::Kind::Join) {
            Add(c.object);
            return;
        }
        Live& live = objects_[c.object];
        btCollisionObject& object = *live.object;
        btRigidBody* body = btRigidBody::upcast(&object);
        switch (c.kind) {
            case FloorChange::Kind::Join:
                break;
            case FloorChange::Kind::Leave:
                Remove(live);
                break;
            case FloorChange::Kind::Reshape: {
                btCollisionShape* shape = Build(c.value, live.shapes);
                object.setCollisionShape(shape);
                // The cached pairs hold collision algorithms made for the old shape. Clearing them
                // makes Bullet choose new ones, suited to the new shape, when the pairs are next
                // processed.
                world_.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                    object.getBroadphaseHandle(), &dispatcher_);
                world_.updateSingleAabb(&object);
                break;
            }
            case FloorChange::Kind::Pose:
                object.setWorldTransform(c.pose);
                // A dynamic body is teleported, so both transforms move together. A kinematic body
                // keeps its old interpolation transform, from which Bullet derives the velocity of
                // the move in the next step.
                if (body && !body->isStaticOrKinematicObject()) object.setInterpolationWorldTransform(c.pose);
                Moved(object);
                break;
            case FloorChange::Kind::Velocity:
                // The body is not null for this kind nor for Gravity and Force: Note records all
                // three for dynamic rigid bodies alone.
                body->setLinearVelocity(c.a);
                body->setAngularVelocity(c.b);
                break;
            case FloorChange::Kind::Gravity:
                body->setGravity(c.a);
                break;
            case FloorChange::Kind::Force:
                // Lasts for the coming step only. Bullet adds gravity itself during that step, so
                // the recorded force must not contain it, or it would count twice.
                body->applyCentralForce(c.a);
                body->applyTorque(c.b);
                break;
            case FloorChange::Kind::Activation:
                // The plain setter would be ignored for a body whose deactivation or simulation is
                // disabled; the forced one takes effect in any state.
                object.forceActivationState(c.value);
                object.setDeactivationTime(c.a.x());
                break;
            case FloorChange::Kind::Pairing:
                live.pairing = {c.body, c.value != 0};
                break;
            case FloorChange::Kind::Child: {
                auto& compound = static_cast<btCompoundShape&>(*object.getCollisionShape());
                // The last argument has the compound recompute its own bounds, which Moved then
                // uses for an object at rest.
                compound.updateChildTransform(c.value, c.pose, true);
                Moved(object);
                break;
            }
        }
    }

    const FloorRecord& record_;
    // The world points to the four parts declared before it, so it must be built after them and
    // destroyed before them.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    FloorPairFilter filter_;
    // Must not be resized after construction, because Bullet holds the address of each entry's
    // pairing as a user pointer.
    std::vector<Live> objects_;
    // The dynamic bodies now in the world, kept by Add and Remove, for the read-back after each
    // step.
    std::vector<btRigidBody*> dynamic_;
    btVector3 read_{0, 0, 0};
    long long pairs_ = 0, contacts_ = 0;
    // The global callbacks as they were before this replay, put back by the destructor.
    bool (*previousCompound_)(const btCollisionShape*, const btCollisionShape*) = nullptr;
    bool (*previousCompoundCompound_)(const btCollisionShape*, const btCollisionShape*) = nullptr;
};

// Plays the level once, outside the timed loop, to fill the record, and then times complete
// replays of it. Recording therefore adds nothing to the measured time.
void BM_LevelFloorBareBullet(benchmark::State& state) {
    engine::Log::SetStderrMinimumLevel(engine::LogLevel::Error);
    RegisterGameContentTypes();
    const auto project = engine::content::LoadContentProject(engine::content::DefaultContentDirectory());
    engine::LayerNames::Assign(project.settings.layerNames);
    FloorRecord record;
    std::unique_ptr<FloorRecorder> recorder;
    engine::Engine::HookId afterStep = 0;
    const orbdance_bench::AutoplayLevelRun run =
        orbdance_bench::PlayAutoplayLevel(project, [&](engine::Engine& engine) {
            // The recorder can be made only here, where the engine and its world exist; it then
            // joins in from the next physics step.
            auto& world = engine.GetSystem<engine::PhysicsWorld>();
            recorder = std::make_unique<FloorRecorder>(world, record);
            // After the world's own step hook: made after the world.
            afterStep = engine.AddPhaseHook(engine::FramePhase::PhysicsStep, [&] { recorder->AfterStep(); });
        });
    (void)afterStep;
    // The replays need the record alone. The recorder refers to the level's world and has no use
    // once the level has been played.
    recorder.reset();
    // A level cut short would give a record of fewer steps, whose time could not be compared with
    // that of the whole level.
    if (!run.finished) {
        state.SkipWithError("the demo player did not finish the level");
        return;
    }
    long long pairs = 0, contacts = 0;
    for (auto _ : state) {
        // Built and destroyed within the loop, so each iteration starts from an empty world, and
        // the time includes setting the world up and taking it down.
        FloorReplay replay(record);
        replay.Run();
        // Overwritten by each iteration; the counters below show the last replay's sums.
        pairs = replay.pairs();
        contacts = replay.contacts();
    }
    const double steps = static_cast<double>(record.stepEnds.size());
    state.counters["steps_per_level"] = steps;
    state.counters["objects_joined"] = static_cast<double>(record.objects.size());
    // The guard covers a record without steps, for which the averages are reported as 0.
    state.counters["changes_per_step"] = steps > 0 ? static_cast<double>(record.changes.size()) / steps : 0;
    // Beside the wrapper's own: a replay that drifted from the game would show here.
    state.counters["pairs_per_step"] = steps > 0 ? static_cast<double>(pairs) / steps : 0;
    state.counters["game_pairs_per_step"] = steps > 0 ? static_cast<double>(record.pairs) / steps : 0;
    state.counters["contacts_per_step"] = steps > 0 ? static_cast<double>(contacts) / steps : 0;
    state.counters["game_contacts_per_step"] = steps > 0 ? static_cast<double>(record.contacts) / steps : 0;
    // The inverted rate is the time per iteration divided by the steps: a replay of 30 ms over
    // 3,000 steps shows as 10 µs.
    state.counters["us_per_step"] = benchmark::Counter(
        steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelFloorBareBullet)->Unit(benchmark::kMillisecond);

}  // namespace
