#pragma once
// Inside the physics world: Bullet's objects and what each of them stands for. Only the
// world's own sources include this.
//
// A body's solid colliders are the children of its compound; a static collider or a trigger
// has its own object (a trigger on a body follows the body as a kinematic object without
// contact response). An object of one collider at no offset from it (every own object, and a
// body with one collider at its origin) takes the collider's primitive as its shape, without
// a compound. The layer matrix applies collider by collider wherever Bullet pairs shapes:
// each primitive's user pointer is its ColliderEntry, and the world's near callback (two
// primitives) and Bullet's compound hooks (a compound's children) ask it.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/bodies_by_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rider_chain.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct BodyEntry;
struct ColliderEntry;
struct PhysicsWorldImpl;

constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

// Entries waiting for a visit, each listed at most once; the entry keeps its place in the
// list (the member `Place`), so one that leaves the world clears its place instead of being
// searched for.
template <typename T, std::size_t T::*Place>
class VisitList {
public:
    void Add(T& e) {
        if (e.*Place != kNotListed) return;
        e.*Place = items_.size();
        items_.push_back(&e);
    }
    void Drop(T& e) {
        if (e.*Place == kNotListed) return;
        items_[e.*Place] = nullptr;
        e.*Place = kNotListed;
    }
    bool empty() const { return items_.empty(); }
    // Visits every entry listed, those listed during the visits too; each entry is off the
    // list when it is visited.
    template <typename Visit>
    void Drain(Visit&& visit) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            T* e = items_[i];
            if (!e) continue;
            e->*Place = kNotListed;
            visit(*e);
        }
        items_.clear();
    }
    void Clear() {
        for (T* e : items_)
            if (e) e->*Place = kNotListed;
        items_.clear();
    }

private:
    std::vector<T*> items_;
};

// Tells the world which dynamic bodies Bullet moved in a step: Bullet calls it for every
// awake one, so a sleeper that a step woke is found without looking at every body.
struct BodyMotion final : btMotionState {
    PhysicsWorldImpl* world = nullptr;
    BodyEntry* entry = nullptr;
    void getWorldTransform(btTransform& pose) const override;
    void setWorldTransform(const btTransform&) override;
};

// What the world knows of one transform it watches: the entries that follow it.
struct PoseRecord {
    Transform* transform = nullptr;  // null once the transform is gone
    std::vector<ColliderEntry*> colliders;
    BodyEntry* body = nullptr;
};

struct PoseWatch final : PoseWatcher {
    void TransformGone(void* user) override { static_cast<PoseRecord*>(user)->transform = nullptr; }
};

// What one Bullet collision object stands for. Bullet's user pointer points here.
struct Slot {
    btCollisionObject* object = nullptr;
    BodyEntry* body = nullptr;             // the body it moves with; null for static ones
    std::vector<ColliderEntry*> children;  // in the order of the compound's children
};

// What the sync's pass over every collider and the contact walk read comes first, in one
// cache line: most colliders are still, and that line is all of them the sync touches.
struct alignas(64) ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    int layer = 0;
    bool trigger = false;
    bool inBody = false;      // a child of its body's compound
    bool ownInWorld = false;  // its own object is in the world
    // Its transform said its world pose may have changed: only then does the sync read it.
    bool poseListed = true;
    std::size_t dirtyPlace = kNotListed;  // in the world's list of colliders to look at
    // What the last sync saw: a collider whose transform, centre and body are unchanged is
    // not looked at again.
    std::uint64_t shapeSeen = 0;
    std::uint64_t hierarchySeen = 0;
    std::uint64_t bodiesSeen = 0;
    // The primitive with the transform's scale baked in.
    std::unique_ptr<btCollisionShape> primitive;

    PhysicsWorld* world = nullptr;
    Ref<Collider> ref;
    BodyEntry* body = nullptr;   // the body it moves with (set through SetBody)
    std::size_t riderIndex = 0;  // its place in that body's riders
    PoseRecord* pose = nullptr;
    std::uint64_t poseSeen = 0;
    bool placeChanged = true;  // its place inside its body's compound must be worked out again
    Vector3 centerSeen{0, 0, 0};
    std::uint64_t bodyPoseSeen = 0;  // its body's pose count when its place in the compound was set
    int chainLink = -1;              // its transform's link in its body's rider chain, while that is current

    // What the primitive was built from.
    ColliderShape builtShape;
    Vector3 builtScale{0, 0, 0};

    // Its own collision object, when it is static or a trigger.
    std::unique_ptr<btCollisionObject> ownObject;
    Slot ownSlot;
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    Ref<Rigidbody> ref;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    PoseRecord* pose = nullptr;
    bool poseListed = true;   // as for colliders
    bool childMoved = false;  // a collider of its compound changed its pose
    // Its transform lists for its whole subtree (a merged compound with no other body below):
    // a listing of it stands for every rider, and the scales below are read again only when
    // its tree's scale count moved from this one.
    bool coversSubtree = false;
    std::uint64_t scaleSeen = 0;
    // A covering body's riders' world poses (see RiderChain), current while `chainCurrent`:
    // built under these counts of hierarchy, bodies and riders.
    RiderChain chain;
    bool chainCurrent = false;
    std::uint64_t chainHierarchy = 0;
    std::uint64_t chainBodies = 0;
    std::uint64_t chainRiders = 0;
    std::uint64_t ridersVersion = 0;  // moves with every rider coming or going
    bool written = false;             // the last write-back set its transform
    // Places in the world's lists of bodies for the next sync and for the next step.
    std::size_t queryPlace = kNotListed;
    std::size_t stepPlace = kNotListed;
    std::uint64_t stepSeen = 0;  // the step whose write-back it is in
    int depth = 0;               // ancestors of its object, as of the hierarchy count below
    std::uint64_t depthSeen = ~std::uint64_t{0};
    // The step whose write-back last set its transform.
    std::uint64_t writtenStep = 0;
    // A game-code teleport seen by a cast's sync: the step still wakes it.
    bool wake = false;
    BodyMotion motion;
    std::unique_ptr<btCompoundShape> compound;  // null while it has none, or one at its origin
    bool direct = false;                        // its one collider's primitive is its shape
    Slot slot;
    // Every collider whose `body` is this one (triggers too), so that removing the body
    // visits only them.
    std::vector<ColliderEntry*> riders;
    bool inWorld = false;
    bool rebuild = true;  // the compound no longer matches slot.children
    bool kinematic = false;
    float mass = 0;
    // The transform's pose when it was last pushed or written back: a different pose means
    // game code moved the transform.
    bool posed = false;
    Vector3 lastPosition{0, 0, 0};
    Quaternion lastRotation{1, 0, 0, 0};
    btTransform lastPose = btTransform::getIdentity();  // the same in Bullet's terms
    // This step's kinematic target, written to the transform after the step.
    bool moved = false;
    Vector3 movedPosition{0, 0, 0};
    Quaternion movedRotation{1, 0, 0, 0};
    Vector3 velocityBeforeStep{0, 0, 0};
    // What the last write-back told the Rigidbody, and the gravity it last fell by: game code
    // that changed either since wakes a sleeping body.
    Vector3 writtenVelocity{0, 0, 0};
    Vector3 writtenAngularVelocity{0, 0, 0};
    Vector3 gravitySeen{0, 0, 0};
};

// Broadphase filter: which pairs of collision objects are worth testing at all.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Entries in id order, in one flat array: every step walks all of them, and ids only grow,
// so adding one is an append. Removing one leaves a hole (an empty pointer) that iteration
// skips; holes are squeezed out once they are half the array, so unloading a scene of
// thousands of bodies costs a constant per entry, not a search and a shift each.
template <typename T>
class EntriesById {
public:
    using Item = std::pair<std::uint64_t, std::unique_ptr<T>>;
    void Insert(std::uint64_t id, std::unique_ptr<T> entry) {
        auto it = items_.empty() || items_.back().first < id ? items_.end() : Find(id);
        if (it != items_.end() && it->first == id) {
            if (!it->second) --holes_;
            it->second = std::move(entry);
        } else {
            items_.insert(it, Item{id, std::move(entry)});
        }
    }
    void erase(std::uint64_t id) { Take(id); }
    void reserve(std::size_t more) { items_.reserve(items_.size() + more); }
    // Removes the entry and hands it over; null when there is none.
    std::unique_ptr<T> Take(std::uint64_t id) {
        auto it = Find(id);
        if (it == items_.end() || it->first != id || !it->second) return nullptr;
        std::unique_ptr<T> taken = std::move(it->second);
        if (++holes_ * 2 > items_.size()) Squeeze();
        return taken;
    }
    std::size_t size() const { return items_.size() - holes_; }

    // Visits the live entries in id order; the visit must not add or remove entries.
    template <typename Visit>
    void ForEach(Visit&& visit) {
        for (Item& item : items_)
            if (item.second) visit(*item.second);
    }

private:
    typename std::vector<Item>::iterator Find(std::uint64_t id) {
        return std::lower_bound(items_.begin(), items_.end(), id,
                                [](const Item& item, std::uint64_t wanted) { return item.first < wanted; });
    }
    void Squeeze() {
        std::erase_if(items_, [](const Item& item) { return !item.second; });
        holes_ = 0;
    }
    std::vector<Item> items_;
    std::size_t holes_ = 0;
};

struct RawHit {
    ColliderEntry* entry = nullptr;
    float fraction = 0;
    btVector3 point;
    btVector3 normal;
};

struct QueryFilter {
    LayerMask mask;
    bool hitTriggers = true;
    bool Accepts(const ColliderEntry& e) const {
        return mask.Contains(e.layer) && (hitTriggers || !e.trigger);
    }
};

// One pair's change this step, ready for delivery. "a" is the collider with the lower id.
struct PairEvent {
    bool enter = true;
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    struct Point {
        btVector3 point;
        btVector3 normalOnA;  // from b towards a
        float separation;
    };
    // This event's touching points in the step's point list (events keep no storage of
    // their own, so a step that starts or ends a contact allocates nothing).
    std::size_t firstPoint = 0, pointCount = 0;
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    Vector3 impulseOnA{0, 0, 0};
};

struct ActivePair {
    bool trigger = false;
    Ref<Collider> a, b;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    // --- sync (physics_sync.cpp) ---
    void Sync(bool forStep, float dt);
    // Flags the entries of every transform that changed since the last sync.
    void TakeChangedPoses();
    void ChooseCovers();
    void RidersMoved(BodyEntry& b);
    bool ChainCurrent(const BodyEntry& b) const {
        return b.chainCurrent && b.chainHierarchy == bodyOnHierarchy && b.chainBodies == bodyOnBodies &&
               b.chainRiders == b.ridersVersion;
    }
    void BuildChain(BodyEntry& b);
    PoseRecord& RecordFor(Transform& transform);
    void Follow(ColliderEntry& e);
    void Follow(BodyEntry& b);
    void Unfollow(ColliderEntry& e);
    void Unfollow(BodyEntry& b);
    void ReleaseRecord(PoseRecord* record);

    // --- kept entries (physics_entry_pool.cpp) ---
    // A collider that leaves the world keeps its entry, cleared, for when it joins again,
    // and a loaded scene's colliders that are not in the world get one each; entries and
    // records of colliders and bodies that are gone are kept for new ones (up to a bound).
    // So a level that switches its colliders on and off allocates nothing for them.
    std::unique_ptr<ColliderEntry> NewColliderEntry(const Collider& collider);
    std::unique_ptr<BodyEntry> NewBodyEntry();
    std::unique_ptr<PoseRecord> NewRecord();
    void Park(const Collider& collider, std::unique_ptr<ColliderEntry> entry);
    // The collider is being destroyed: its kept entry goes to the spares.
    void Unpark(const Collider& collider);
    void ReserveFor(const Scene& scene);
    // The same for one tree (a copy held for later).
    void ReserveFor(const GameObject& root);
    void ReserveFor(std::span<const GameObject* const> roots);
    void Recycle(std::unique_ptr<ColliderEntry> entry);
    void Recycle(std::unique_ptr<BodyEntry> entry);
    void Recycle(std::unique_ptr<PoseRecord> record);
    // Sorted by collider address; each with a pose record for when it joins again.
    struct Parked {
        const Collider* collider = nullptr;
        std::unique_ptr<ColliderEntry> entry;
        std::unique_ptr<PoseRecord> record;
    };
    std::vector<Parked> parkedColliders;
    std::vector<std::unique_ptr<ColliderEntry>> spareColliders;
    std::vector<std::unique_ptr<BodyEntry>> spareBodies;
    std::vector<std::unique_ptr<PoseRecord>> spareRecords;
    void SyncCollider(ColliderEntry& e);
    void SyncBody(BodyEntry& b, bool forStep, float dt);
    void WriteBack();
    BodyEntry* FindBody(const GameObject& object) const;
    void BuildPrimitive(ColliderEntry& e, const ColliderShape& shape, const Vector3& scale);
    void PlaceOwnObject(ColliderEntry& e);
    void RemoveOwnObject(ColliderEntry& e);
    void DetachFromBody(ColliderEntry& e);
    static void SetBody(ColliderEntry& e, BodyEntry* body);
    void RemoveBodyFromWorld(BodyEntry& b);
    void RebuildCompound(BodyEntry& b);
    void CleanPairs(btCollisionObject& object);
    void WakeSleepersAround(btCollisionObject& object);
    void WakeWhatRestsOn(BodyEntry& b);
    void CleanAllPairs();
    btTransform ChildPose(const BodyEntry& b, const ColliderEntry& e);
    static btTransform ChildPose(const Quaternion& bodyInverse, const Vector3& bodyPosition,
                                 const ColliderEntry& e);
    // The same from the world pose of the collider's transform.
    static btTransform ChildPose(const Quaternion& bodyInverse, const Vector3& bodyPosition,
                                 const ColliderEntry& e, const RiderChain::Pose& world);
    // Whether a body's one collider sits at the body's origin, so that its primitive can be
    // the body's shape.
    bool AtBodyOrigin(const BodyEntry& b, const ColliderEntry& e);

    // --- contacts (contact_events.cpp) ---
    // Fills `stepEvents` with this step's enters and exits.
    void CollectContacts();
    void Deliver(const std::vector<PairEvent>& events, const std::vector<PairEvent::Point>& points);

    // --- queries (physics_queries.cpp) ---
    float ReachWithin(const btVector3& origin, float maxDistance, float radius) const;
    // Fill `out` (cleared first) with every accepted hit, in the order Bullet found them.
    void CastRay(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                 std::vector<RawHit>& out);
    void CastSphere(const btVector3& from, const btVector3& to, float radius, const QueryFilter& filter,
                    std::vector<RawHit>& out);
    // The last cast's hits; kept between casts for its storage.
    std::vector<RawHit> queryHits;

    static ColliderEntry* ChildEntry(const Slot* slot, int index);
    static Slot* SlotOf(const btCollisionObject* object) {
        return object ? static_cast<Slot*>(object->getUserPointer()) : nullptr;
    }

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btEmptyShape> emptyShape;
    PairFilter pairFilter;
    PoseWatch poseWatch;

    // Ordered by id, which is the order colliders and bodies first joined: iteration, and
    // with it Bullet's insertion order and event order, is the same on every run.
    EntriesById<ColliderEntry> colliders;
    EntriesById<BodyEntry> bodies;
    // Touching pairs after the last step, sorted by key. This and the buffers below keep
    // their storage between steps, so a steady step allocates nothing.
    std::vector<std::pair<PairKey, ActivePair>> contacts;
    std::vector<std::pair<PairKey, ActivePair>> nextContacts;
    // One pair's touching points in one manifold (a manifold nearly always holds one pair's
    // points), sorted by pair and then by the order found: grouping by pair sorts these, not
    // every point, and only the points of a pair that starts touching are read again.
    struct PairRun {
        PairKey key;
        std::uint32_t order = 0;
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        const btPersistentManifold* manifold = nullptr;
        std::uint8_t points = 0;  // bit j: the manifold's point j
        bool trigger = false;
        bool swap = false;  // a is the manifold's body 1
    };
    std::vector<PairRun> pairRuns;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> enterRuns;  // [first, end) of pairRuns
    std::vector<PairEvent> stepEvents;
    std::vector<PairEvent::Point> stepPoints;  // the points of stepEvents' enters
    // What delivery fills for each event, kept between steps for its storage.
    struct DeliveryScratch {
        std::vector<Ref<Component>> components;
        Collision forA, forB;
    };
    DeliveryScratch deliveryScratch;

    // Which object carries which body, rebuilt only when bodies or parents change.
    BodiesByObject bodyOn;
    std::uint64_t bodiesVersion = 1;    // moves when a body joins or leaves
    std::uint64_t bodyOnHierarchy = 0;  // the transform hierarchy count bodyOn was built for
    std::uint64_t bodyOnBodies = 0;     // and the bodies count
    // What changed since the last sync, so that a sync visits only that: colliders whose
    // transform, shape, trigger flag, layer or body may have changed (every collider when
    // parents, bodies or layers changed anywhere), bodies whose transform or settings
    // changed, and for the step also the bodies that are awake or still moving.
    VisitList<ColliderEntry, &ColliderEntry::dirtyPlace> dirtyColliders;
    VisitList<BodyEntry, &BodyEntry::queryPlace> queryBodies;
    VisitList<BodyEntry, &BodyEntry::stepPlace> stepBodies;
    std::uint64_t passHierarchy = 0, passBodies = 0, passLayers = ~std::uint64_t{0};
    // The bodies a step may have changed (those its sync visited and those Bullet moved),
    // in write order (parents first) once the write-back sorted them.
    std::uint64_t stepCount = 0;
    std::vector<BodyEntry*> stepVisited;
    std::vector<BodyEntry*> writeScratch;
    std::vector<const Transform*> chainRiders;  // BuildChain's, kept between builds
    std::vector<int> chainLinks;
    std::vector<std::size_t> depthCounts;
    void Touch(BodyEntry& b) {
        queryBodies.Add(b);
        stepBodies.Add(b);
    }
    void Reported(BodyEntry& b) {
        if (b.stepSeen == stepCount) return;
        b.stepSeen = stepCount;
        stepVisited.push_back(&b);
    }
    // Whether the write-back set the transform of a body above this one this step.
    bool CarriedThisStep(const BodyEntry& b) const;
    // After the step's events are collected: what a quiet body starts its next step with.
    void FinishStep();
};

// Conversions between the engine's and Bullet's vector types.
inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
