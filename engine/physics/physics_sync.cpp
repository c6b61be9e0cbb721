// Pushing the scene into Bullet before a step or a cast, and writing simulated poses back.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/compound_body.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Sizes below this are raised to it: Bullet needs some thickness to find contacts.
constexpr float kMinExtent = 1e-4f;
// A child collider's pose relative to its body is rebuilt from two world poses; below this
// the difference is rounding, not motion.
constexpr float kPoseTolerance = 1e-5f;

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1) < kPoseTolerance;
}

// Whether a step left a body where its transform says it is, up to Bullet's rounding (a
// still body's rotation goes through a quaternion each step): the transform then keeps its
// own pose, which a write of Bullet's would only blur.
constexpr float kWriteTolerance = 1e-6f;

bool NearPose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kWriteTolerance * kWriteTolerance) return false;
    for (int row = 0; row < 3; ++row) {
        const btVector3 d = a.getBasis()[row] - b.getBasis()[row];
        if (std::fabs(d.x()) > kWriteTolerance || std::fabs(d.y()) > kWriteTolerance ||
            std::fabs(d.z()) > kWriteTolerance)
            return false;
    }
    return true;
}

btTransform PoseOf(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// The inertia a compound gives its children: that of the box of their bounds. A body whose
// one collider is its shape keeps the numbers it would have in a compound.
btVector3 BoxInertiaOf(const btCollisionShape& shape, float mass) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    const float x2 = size.x() * size.x(), y2 = size.y() * size.y(), z2 = size.z() * size.z();
    return btVector3(y2 + z2, x2 + z2, x2 + y2) * (mass / 12.f);
}

int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* g = object.parentObject(); g; g = g->parentObject()) ++depth;
    return depth;
}

}  // namespace

void PhysicsWorldImpl::Sync(bool forStep, float dt) {
    if (owner.matrixChanged_) {
        CleanAllPairs();
        owner.matrixChanged_ = false;
    }
    if (bodyOnHierarchy != Transform::hierarchyVersion() || bodyOnBodies != bodiesVersion) {
        bodyOn.Reset(bodies.size());
        bodies.ForEach([this](BodyEntry& b) { bodyOn.Add(&b.rigidbody->gameObject(), &b); });
        bodyOnHierarchy = Transform::hierarchyVersion();
        bodyOnBodies = bodiesVersion;
        ChooseCovers();
    }
    TakeChangedPoses();
    auto visit = [this](ColliderEntry& e) {
        // A listed collider may still be unchanged: a few fields say so without a call.
        const Collider& c = *e.collider;
        if (!e.poseListed && e.primitive && (e.inBody || e.ownInWorld) &&
            e.hierarchySeen == bodyOnHierarchy && e.bodiesSeen == bodyOnBodies && c.isTrigger == e.trigger &&
            c.shapeVersion_ == e.shapeSeen && c.gameObject().layer() == e.layer)
            return;
        SyncCollider(e);
    };
    // Which body a collider moves with, and its layer, are not reported per collider: when
    // parents, bodies or layers changed anywhere, every collider is looked at once.
    if (passHierarchy != bodyOnHierarchy || passBodies != bodyOnBodies ||
        passLayers != GameObject::layerChanges()) {
        passHierarchy = bodyOnHierarchy;
        passBodies = bodyOnBodies;
        passLayers = GameObject::layerChanges();
        dirtyColliders.Clear();
        colliders.ForEach(visit);
    } else {
        dirtyColliders.Drain(visit);
    }
    if (forStep) {
        // Every body of the cast list is on the step list too.
        queryBodies.Clear();
        ++stepCount;
        stepVisited.clear();
        stepBodies.Drain([&](BodyEntry& b) {
            SyncBody(b, true, dt);
            Reported(b);
        });
    } else {
        queryBodies.Drain([&](BodyEntry& b) { SyncBody(b, false, 0); });
    }
}

void PhysicsWorldImpl::TakeChangedPoses() {
    for (Transform* t : poseWatch.changed) {
        if (!t) continue;
        PoseRecord& record = *static_cast<PoseRecord*>(t->watchUser());
        for (ColliderEntry* e : record.colliders) {
            e->poseListed = true;
            dirtyColliders.Add(*e);
        }
        if (record.body) {
            record.body->poseListed = true;
            Touch(*record.body);
            if (record.body->coversSubtree) RidersMoved(*record.body);
        }
        t->Unlist();
    }
    poseWatch.changed.clear();
}

void PhysicsWorldImpl::ChooseCovers() {
    // A merged compound covers its subtree when no other body is below it: then every collider
    // there rides it, and its riders are all the sync has to look at when anything there moved.
    bodies.ForEach([](BodyEntry& b) {
        const Ref<CompoundBody> compound = b.rigidbody->GetComponent<CompoundBody>();
        b.coversSubtree = compound && compound->merged();
    });
    bodies.ForEach([this](BodyEntry& b) {
        for (const GameObject* g = b.rigidbody->gameObject().parentObject(); g; g = g->parentObject())
            if (BodyEntry* above = bodyOn.Find(g)) above->coversSubtree = false;
    });
    bodies.ForEach([](BodyEntry& b) {
        if (!b.pose || !b.pose->transform || b.pose->transform->listsForSubtree() == b.coversSubtree) return;
        b.pose->transform->SetListsForSubtree(b.coversSubtree);
        b.scaleSeen = ~std::uint64_t{0};  // the first listing checks every rider's scale
    });
}

void PhysicsWorldImpl::RidersMoved(BodyEntry& b) {
    const std::uint64_t scale = b.pose->transform->treeScaleVersion();
    const bool scaleMoved = scale != b.scaleSeen;
    b.scaleSeen = scale;
    const Transform& top = *b.pose->transform;
    if (!ChainCurrent(b)) {
        BuildChain(b);
    } else if (const Transform* changed = top.changedBelow(); scaleMoved || changed == &top) {
        b.chain.ReadAll();
    } else if (changed) {
        b.chain.Read(*changed);
    }
    b.chain.Place(top);
    for (ColliderEntry* e : b.riders) {
        const Collider& c = *e->collider;
        // A child of the compound whose shape, centre, scale and body are as built only takes
        // its place again, without the collider's own sync.
        if (!scaleMoved && e->inBody && e->primitive && e->hierarchySeen == bodyOnHierarchy &&
            e->bodiesSeen == bodyOnBodies && c.isTrigger == e->trigger && c.shapeVersion_ == e->shapeSeen &&
            c.gameObject().layer() == e->layer) {
            e->placeChanged = true;
            b.childMoved = true;
            continue;
        }
        e->poseListed = true;
        dirtyColliders.Add(*e);
    }
}

void PhysicsWorldImpl::BuildChain(BodyEntry& b) {
    chainRiders.clear();
    for (const ColliderEntry* e : b.riders) chainRiders.push_back(&e->collider->transform());
    b.chain.Build(*b.pose->transform, chainRiders, chainLinks);
    for (std::size_t i = 0; i < b.riders.size(); ++i) b.riders[i]->chainLink = chainLinks[i];
    b.chainCurrent = true;
    b.chainHierarchy = bodyOnHierarchy;
    b.chainBodies = bodyOnBodies;
    b.chainRiders = b.ridersVersion;
}

PoseRecord& PhysicsWorldImpl::RecordFor(Transform& transform) {
    if (void* user = transform.watchUser()) return *static_cast<PoseRecord*>(user);
    // Given back by ReleaseRecord when its last entry leaves.
    PoseRecord* record = NewRecord().release();
    record->transform = &transform;
    transform.Watch(&poseWatch, record);
    return *record;
}

void PhysicsWorldImpl::Follow(ColliderEntry& e) {
    e.pose = &RecordFor(e.collider->transform());
    e.pose->colliders.push_back(&e);
    e.poseListed = true;
}

void PhysicsWorldImpl::Follow(BodyEntry& b) {
    b.pose = &RecordFor(b.rigidbody->transform());
    b.pose->body = &b;
    b.poseListed = true;
}

void PhysicsWorldImpl::Unfollow(ColliderEntry& e) {
    if (!e.pose) return;
    std::erase(e.pose->colliders, &e);
    ReleaseRecord(std::exchange(e.pose, nullptr));
}

void PhysicsWorldImpl::Unfollow(BodyEntry& b) {
    if (!b.pose) return;
    if (b.coversSubtree && b.pose->transform) b.pose->transform->SetListsForSubtree(false);
    b.coversSubtree = false;
    b.pose->body = nullptr;
    ReleaseRecord(std::exchange(b.pose, nullptr));
}

void PhysicsWorldImpl::ReleaseRecord(PoseRecord* record) {
    if (!record->colliders.empty() || record->body) return;
    if (record->transform) record->transform->Watch(nullptr, nullptr);
    Recycle(std::unique_ptr<PoseRecord>(record));
}

BodyEntry* PhysicsWorldImpl::FindBody(const GameObject& object) const {
    for (const GameObject* g = &object; g; g = g->parentObject())
        if (BodyEntry* b = bodyOn.Find(g)) return b;
    return nullptr;
}

void PhysicsWorldImpl::SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    GameObject& g = c.gameObject();
    Transform& t = g.transform();  // read only when it said it changed
    // Which body a collider moves with changes only with parents or with bodies coming and
    // going; the pair of counts says whether either happened since this collider last looked.
    const bool sameStructure = e.hierarchySeen == bodyOnHierarchy && e.bodiesSeen == bodyOnBodies;
    BodyEntry* body = sameStructure ? e.body : FindBody(g);
    e.hierarchySeen = bodyOnHierarchy;
    e.bodiesSeen = bodyOnBodies;
    const bool trigger = c.isTrigger;
    const bool inBody = body && !trigger;
    bool poseChanged = c.center() != e.centerSeen;
    if (e.poseListed) {
        const std::uint64_t poseCount = t.poseVersion();
        poseChanged = poseChanged || poseCount != e.poseSeen;
        e.poseSeen = poseCount;
        e.poseListed = false;
    }
    e.centerSeen = c.center();
    if (poseChanged) {
        e.placeChanged = true;
        if (e.inBody) {
            e.body->childMoved = true;
            Touch(*e.body);
        }
    }
    // The shape is built again only when a setter or the scale changed it; an unchanged pose
    // has the scale the primitive was last checked against. Every shape setter moves the
    // version, and the shape last looked at was built, so an unchanged version means the
    // built shape: a move then only checks the scale.
    ColliderShape shape;
    bool shapeChanged = false;
    Vector3 scale = e.builtScale;
    if (!e.primitive || c.shapeVersion_ != e.shapeSeen) {
        shape = c.shape();
        shape.center = Vector3(0, 0, 0);  // the centre goes into the pose
        if (poseChanged || !e.primitive) scale = t.lossyScale();
        shapeChanged = !e.primitive || shape != e.builtShape || scale != e.builtScale;
        e.shapeSeen = c.shapeVersion_;
    } else if (poseChanged) {
        scale = t.lossyScale();
        if (scale != e.builtScale) {
            shape = e.builtShape;
            shapeChanged = true;
        }
    }
    const bool placed = e.inBody || e.ownInWorld;

    if (!placed || shapeChanged || body != e.body || inBody != e.inBody || trigger != e.trigger) {
        if (e.inBody) DetachFromBody(e);
        RemoveOwnObject(e);
        if (shapeChanged) BuildPrimitive(e, shape, scale);
        SetBody(e, body);
        e.trigger = trigger;
        e.layer = g.layer();
        if (inBody) {
            e.inBody = true;
            body->slot.children.push_back(&e);
            body->rebuild = true;
            Touch(*body);
        } else {
            PlaceOwnObject(e);
            if (!e.body) WakeSleepersAround(*e.ownObject);
        }
        return;
    }

    if (g.layer() != e.layer) {
        // Pairs made under the old layer must be tested again.
        e.layer = g.layer();
        if (e.ownInWorld)
            CleanPairs(*e.ownObject);
        else if (e.inBody && e.body->inWorld)
            CleanPairs(*e.body->body);
    }
    if (e.ownInWorld && poseChanged) {
        const btTransform pose = PoseOf(t.TransformPoint(c.center()), t.rotation());
        if (!(pose == e.ownObject->getWorldTransform())) {
            // A static collider moved by game code wakes the sleepers where it was and where
            // it goes: Bullet would leave them resting in the air or inside it.
            const bool wakes = !e.body;
            if (wakes) WakeSleepersAround(*e.ownObject);
            e.ownObject->setWorldTransform(pose);
            world->updateSingleAabb(e.ownObject.get());
            if (wakes) WakeSleepersAround(*e.ownObject);
        }
    }
}

void PhysicsWorldImpl::SetBody(ColliderEntry& e, BodyEntry* body) {
    if (e.body == body) return;
    if (e.body) {
        // Swap-remove: the last rider takes the leaving one's place.
        std::vector<ColliderEntry*>& riders = e.body->riders;
        ColliderEntry* last = riders.back();
        riders[e.riderIndex] = last;
        last->riderIndex = e.riderIndex;
        riders.pop_back();
        ++e.body->ridersVersion;
    }
    e.body = body;
    if (body) {
        ++body->ridersVersion;
        e.riderIndex = body->riders.size();
        body->riders.push_back(&e);
    }
}

void PhysicsWorldImpl::WakeSleepersAround(btCollisionObject& object) {
    struct Waker final : btBroadphaseAabbCallback {
        explicit Waker(PhysicsWorldImpl& w) : world(w) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!other || other->getActivationState() != ISLAND_SLEEPING) return true;
            // Static colliders stay asleep: only bodies rest. Bullet marks a kinematic body
            // static too (it has no mass); it sleeps again after a step in which it stayed still.
            if (other->isKinematicObject()) {
                other->forceActivationState(DISABLE_DEACTIVATION);
                const Slot* slot = SlotOf(other);
                if (slot && slot->body && slot->object == other) world.stepBodies.Add(*slot->body);
            } else if (!other->isStaticObject()) {
                other->activate(true);
            }
            return true;
        }
        PhysicsWorldImpl& world;
    } waker(*this);
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    broadphase->aabbTest(low, high, waker);
}

void PhysicsWorldImpl::WakeWhatRestsOn(BodyEntry& b) {
    // A still kinematic body sleeps to Bullet (see the write-back), and so may what rests on
    // it. Bullet wakes a sleeper touching an awake kinematic body only while their contact
    // lasts, which a move, a removal or a smaller shape can end before it looks.
    if (!b.inWorld || !b.kinematic || b.body->getActivationState() != ISLAND_SLEEPING) return;
    // Awake first, so that the look around does not list it again while it is being synced.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    WakeSleepersAround(*b.body);
}

void PhysicsWorldImpl::BuildPrimitive(ColliderEntry& e, const ColliderShape& shape, const Vector3& scale) {
    const Vector3 s = glm::abs(scale);
    std::unique_ptr<btCollisionShape> made;
    switch (shape.type) {
        case ColliderShapeType::Box: {
            const Vector3 half = glm::max(shape.size * s * 0.5f, Vector3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet rounds a box's edges by its margin, which must fit inside the box.
            const float smallest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(0.04f, smallest * 0.5f));
            made = std::move(box);
            break;
        }
        case ColliderShapeType::Sphere: {
            const float r = std::max(shape.radius * std::max({s.x, s.y, s.z}), kMinExtent);
            made = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShapeType::Capsule: {
            const int axis = shape.direction;
            const float across = axis == 0   ? MaxAbs(s.y, s.z)
                                 : axis == 1 ? MaxAbs(s.x, s.z)
                                             : MaxAbs(s.x, s.y);
            const float r = std::max(shape.radius * across, kMinExtent);
            const float length = shape.height * s[axis];
            const float cylinder = std::max(length - 2 * r, 0.f);
            if (axis == 0)
                made = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                made = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                made = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
    }
    made->setUserPointer(&e);
    e.primitive = std::move(made);
    e.builtShape = shape;
    e.builtScale = scale;
}

void PhysicsWorldImpl::PlaceOwnObject(ColliderEntry& e) {
    Collider& c = *e.collider;
    Transform& t = c.transform();
    if (!e.ownObject) e.ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *e.ownObject;
    object.setCollisionShape(e.primitive.get());
    int flags = e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // A static collider is asleep to Bullet, as Bullet's own static bodies are: the step neither
    // recomputes its bounds nor tests it against a sleeping body (nothing between them moved).
    // The sync updates its bounds when game code moves it, and wakes the sleepers around.
    object.forceActivationState(e.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.ownSlot.object = &object;
    e.ownSlot.body = e.body;
    e.ownSlot.children = {&e};
    object.setUserPointer(&e.ownSlot);
    const btTransform pose = PoseOf(t.TransformPoint(c.center()), t.rotation());
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    world->addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    e.ownInWorld = true;
}

void PhysicsWorldImpl::RemoveOwnObject(ColliderEntry& e) {
    if (!e.ownInWorld) return;
    // A static collider is asleep to Bullet, so what rests on it may be too.
    if (!e.body) WakeSleepersAround(*e.ownObject);
    world->removeCollisionObject(e.ownObject.get());
    e.ownInWorld = false;
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    WakeWhatRestsOn(b);
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorldImpl::DetachFromBody(ColliderEntry& e) {
    BodyEntry& b = *e.body;
    // The compound points at the collider's primitive: take it out of the world now and
    // rebuild it at the next sync.
    RemoveBodyFromWorld(b);
    b.body->setCollisionShape(emptyShape.get());
    b.compound.reset();
    b.direct = false;
    std::erase(b.slot.children, &e);
    b.rebuild = true;
    Touch(b);
    e.inBody = false;
}

bool PhysicsWorldImpl::AtBodyOrigin(const BodyEntry& b, const ColliderEntry& e) {
    // A collider on the body's own object with no centre is at the origin without working out
    // its relative pose: that pose is the identity up to rounding (the position part exactly 0
    // or NaN, which the comparison lets pass), so only a rotation that is not finite fails it.
    // The same transform has the same pose record.
    if (e.pose && e.pose == b.pose && e.collider->center() == Vector3(0, 0, 0)) {
        const Quaternion q = b.rigidbody->transform().rotation();
        const float length2 = glm::dot(q, q);
        if (std::isfinite(length2) && length2 > 0.5f) return true;
    }
    return SamePose(ChildPose(b, e), btTransform::getIdentity());
}

btTransform PhysicsWorldImpl::ChildPose(const BodyEntry& b, const ColliderEntry& e) {
    const Transform& bt = b.rigidbody->transform();
    return ChildPose(glm::inverse(bt.rotation()), bt.position(), e);
}

btTransform PhysicsWorldImpl::ChildPose(const Quaternion& bodyInverse, const Vector3& bodyPosition,
                                        const ColliderEntry& e) {
    const Transform& ct = e.collider->transform();
    const Vector3 position = bodyInverse * (ct.TransformPoint(e.collider->center()) - bodyPosition);
    return PoseOf(position, bodyInverse * ct.rotation());
}

btTransform PhysicsWorldImpl::ChildPose(const Quaternion& bodyInverse, const Vector3& bodyPosition,
                                        const ColliderEntry& e, const RiderChain::Pose& world) {
    const Vector3 point = Vector3(world.matrix * Vector4(e.collider->center(), 1.f));
    return PoseOf(bodyInverse * (point - bodyPosition), bodyInverse * world.rotation);
}

void PhysicsWorldImpl::RebuildCompound(BodyEntry& b) {
    RemoveBodyFromWorld(b);
    auto& children = b.slot.children;
    std::sort(children.begin(), children.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
    b.compound.reset();
    b.direct = false;
    if (children.empty()) {
        b.body->setCollisionShape(emptyShape.get());
    } else if (children.size() == 1 && AtBodyOrigin(b, *children.front())) {
        ColliderEntry& child = *children.front();
        b.body->setCollisionShape(child.primitive.get());
        b.direct = true;
        child.bodyPoseSeen = b.rigidbody->transform().poseVersion();
        child.placeChanged = false;
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
        for (ColliderEntry* child : children) {
            compound->addChildShape(ChildPose(b, *child), child->primitive.get());
            child->bodyPoseSeen = b.rigidbody->transform().poseVersion();
            child->placeChanged = false;
        }
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
    }
    b.rebuild = false;
    b.mass = -1;  // inertia follows the new shape
}

void PhysicsWorldImpl::SyncBody(BodyEntry& b, bool forStep, float dt) {
    Rigidbody& rb = *b.rigidbody;
    Transform& t = rb.transform();
    btRigidBody& body = *b.body;
    const bool listed = b.poseListed || !b.posed || !b.inWorld;
    b.poseListed = false;
    // Whether its bounds may have moved (a cast needs them current).
    bool touched = listed;

    if (b.rebuild) {
        RebuildCompound(b);
        touched = true;
    } else if (b.direct && (listed || b.childMoved)) {
        // The one collider left its body's origin: it needs a compound now.
        ColliderEntry& child = *b.slot.children.front();
        child.bodyPoseSeen = t.poseVersion();
        child.placeChanged = false;
        if (!AtBodyOrigin(b, child)) {
            RebuildCompound(b);
            body.activate(true);
            touched = true;
        }
    } else if (b.compound && (listed || b.childMoved)) {
        // A child's place in the compound changes only when it or its body moved.
        const std::uint64_t bodyPose = t.poseVersion();
        // A covering body's riders from its chain's poses, the same numbers without their bones.
        const bool chained = b.coversSubtree && ChainCurrent(b);
        bool placed = false;
        // The body's pose once for all its children.
        bool bodyRead = false;
        Quaternion bodyInverse;
        Vector3 bodyPosition;
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            ColliderEntry& child = *b.slot.children[static_cast<std::size_t>(i)];
            if (child.bodyPoseSeen == bodyPose && !child.placeChanged) continue;
            child.bodyPoseSeen = bodyPose;
            child.placeChanged = false;
            if (!bodyRead) {
                bodyInverse = glm::inverse(t.rotation());
                bodyPosition = t.position();
                bodyRead = true;
            }
            const btTransform pose =
                chained && child.chainLink >= 0
                    ? ChildPose(bodyInverse, bodyPosition, child, b.chain.pose(child.chainLink))
                    : ChildPose(bodyInverse, bodyPosition, child);
            if (!SamePose(pose, b.compound->getChildTransform(i))) {
                // The compound's bounds once for all its moved children, not once per child.
                b.compound->updateChildTransform(i, pose, false);
                placed = true;
            }
        }
        if (placed) {
            WakeWhatRestsOn(b);  // by the bounds the children had
            b.compound->recalculateLocalAabb();
            body.activate(true);
            touched = true;
        }
    }
    b.childMoved = false;

    const bool kinematic = rb.isKinematic_;
    const float mass = rb.mass_;
    if (kinematic != b.kinematic || mass != b.mass) {
        RemoveBodyFromWorld(b);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (b.compound)
                b.compound->calculateLocalInertia(mass, inertia);
            else if (b.direct)
                inertia = BoxInertiaOf(*b.slot.children.front()->primitive, mass);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a half-unit sphere's
        }
        body.setMassProps(kinematic ? 0 : mass, inertia);
        int flags = body.getCollisionFlags();
        flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                          : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setCollisionFlags(flags);
        body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
        body.updateInertiaTensor();
        b.kinematic = kinematic;
        b.mass = mass;
        touched = true;
    }

    // An unlisted transform still has the pose recorded last time.
    const Vector3 position = listed ? t.position() : b.lastPosition;
    const Quaternion rotation = listed ? t.rotation() : b.lastRotation;
    const btTransform pose = listed ? PoseOf(position, rotation) : b.lastPose;
    const bool teleported = !b.posed || position != b.lastPosition || rotation != b.lastRotation;
    if (!b.inWorld) {
        if (!b.posed) body.setInterpolationWorldTransform(pose);
        body.setWorldTransform(pose);
        world->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        b.inWorld = true;
    }

    const bool move = forStep && (rb.movePosition_ || rb.moveRotation_);
    const Vector3 movePosition = rb.movePosition_.value_or(position);
    const Quaternion moveRotation = rb.moveRotation_.value_or(rotation);
    if (move) {
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
    }
    if (!kinematic) {
        if (teleported) {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        if (move) {
            const btTransform target = PoseOf(movePosition, moveRotation);
            body.setWorldTransform(target);
            body.setInterpolationWorldTransform(target);
        }
    } else {
        // Bullet takes a kinematic body's velocity from how far it went since the last step.
        if (listed || move) {
            const btTransform to = move ? PoseOf(movePosition, moveRotation) : pose;
            // A still kinematic body sleeps to Bullet (see the write-back); a move wakes it, and
            // its velocity comes from the pose it had when it fell asleep.
            if (!(to == body.getWorldTransform())) WakeWhatRestsOn(b);
            body.setWorldTransform(to);
        }
        b.moved = move;
        b.movedPosition = movePosition;
        b.movedRotation = moveRotation;
    }
    b.posed = true;
    b.lastPosition = position;
    b.lastRotation = rotation;
    b.lastPose = pose;

    if (!forStep) {
        if (touched || move) world->updateSingleAabb(&body);
        // The step after this cast still wakes a body game code moved.
        if (teleported && !kinematic) b.wake = true;
        return;
    }
    b.velocityBeforeStep = rb.velocity_;
    if (!kinematic) {
        // Sleep: Bullet lets a body at rest sleep after a while; anything game code does to it
        // wakes it, as a touch by an awake body does.
        const Vector3 gravity = rb.useGravity ? owner.gravity() : Vector3(0, 0, 0);
        if (teleported || move || std::exchange(b.wake, false) || rb.velocity_ != b.writtenVelocity ||
            rb.angularVelocity_ != b.writtenAngularVelocity || rb.pendingForce_ != Vector3(0, 0, 0) ||
            gravity != b.gravitySeen)
            body.activate(true);
        b.gravitySeen = gravity;
        body.setLinearVelocity(ToBt(rb.velocity_ / (1 + rb.drag_ * dt)));
        body.setAngularVelocity(ToBt(rb.angularVelocity_ / (1 + rb.angularDrag_ * dt)));
        body.setGravity(ToBt(gravity));
        body.applyCentralForce(ToBt(rb.pendingForce_));
        rb.pendingForce_ = Vector3(0, 0, 0);
    }
}

void BodyMotion::getWorldTransform(btTransform& pose) const {
    pose = entry->body->getWorldTransform();
}

void BodyMotion::setWorldTransform(const btTransform&) {
    world->Reported(*entry);
}

void PhysicsWorldImpl::WriteBack() {
    // The bodies this step may have changed: those its sync visited and those Bullet moved
    // (BodyMotion), parents first: writing a parent moves its children, which then get their
    // own pose. A counting sort by depth keeps the order within a depth.
    int deepest = 0;
    for (BodyEntry* b : stepVisited) {
        if (b->depthSeen != Transform::hierarchyVersion()) {
            b->depth = Depth(b->rigidbody->gameObject());
            b->depthSeen = Transform::hierarchyVersion();
        }
        deepest = std::max(deepest, b->depth);
    }
    if (deepest > 0) {
        depthCounts.assign(static_cast<std::size_t>(deepest) + 2, 0);
        for (BodyEntry* b : stepVisited) ++depthCounts[static_cast<std::size_t>(b->depth) + 1];
        for (std::size_t d = 1; d < depthCounts.size(); ++d) depthCounts[d] += depthCounts[d - 1];
        writeScratch.resize(stepVisited.size());
        for (BodyEntry* b : stepVisited) writeScratch[depthCounts[static_cast<std::size_t>(b->depth)]++] = b;
        stepVisited.swap(writeScratch);
    }
    for (BodyEntry* b : stepVisited) {
        if (!b->inWorld) continue;
        Rigidbody& rb = *b->rigidbody;
        Transform& t = rb.transform();
        const btRigidBody& body = *b->body;
        bool moving = false;
        if (!b->kinematic) {
            // A sleeping body has not moved: leaving its transform alone keeps it, its colliders
            // and its children out of the next sync.
            if (body.isActive()) {
                // A body the step left where it was (an awake one that game code moves, say)
                // keeps its transform untouched, unless a body above it was written and moved it.
                const btTransform& pose = body.getWorldTransform();
                if (!NearPose(pose, b->lastPose) || (b->depth > 0 && CarriedThisStep(*b))) {
                    t.SetPosition(FromBt(pose.getOrigin()));
                    t.SetRotation(FromBt(pose.getRotation()));
                    b->written = true;
                    b->writtenStep = stepCount;
                }
                moving = true;
            }
        } else {
            if (b->moved) {
                t.SetPosition(b->movedPosition);
                t.SetRotation(b->movedRotation);
                b->moved = false;
                b->written = true;
                b->writtenStep = stepCount;
            }
            b->velocityBeforeStep = FromBt(body.getLinearVelocity());
            // Bullet gives it the velocity of its last move: one more step brings that to 0.
            moving = !body.getLinearVelocity().isZero() || !body.getAngularVelocity().isZero();
            // Once still, it sleeps to Bullet, as static colliders do: the step neither refreshes
            // its bounds nor measures it against other sleepers (nothing between them moved).
            if (!moving && body.getActivationState() != ISLAND_SLEEPING)
                b->body->forceActivationState(ISLAND_SLEEPING);
        }
        rb.velocity_ = FromBt(body.getLinearVelocity());
        rb.angularVelocity_ = FromBt(body.getAngularVelocity());
        b->writtenVelocity = rb.velocity_;
        b->writtenAngularVelocity = rb.angularVelocity_;
        if (moving) stepBodies.Add(*b);
    }
    // Recorded with the same arithmetic the next sync compares with: for the transforms this
    // write-back moved (the bodies written, and those below another body that a parent's
    // write moved), which listed themselves.
    for (Transform* moved : poseWatch.changed) {
        if (!moved) continue;
        BodyEntry* b = static_cast<PoseRecord*>(moved->watchUser())->body;
        if (!b || !b->inWorld) continue;
        b->written = false;
        b->lastPosition = moved->position();
        b->lastRotation = moved->rotation();
        b->lastPose = PoseOf(b->lastPosition, b->lastRotation);
    }
    // Bullet updates bounds before it integrates, so the bodies it moved keep their old ones
    // until the next step; the transforms written here list themselves, and a cast's sync
    // brings those bodies' bounds up to date.
}

bool PhysicsWorldImpl::CarriedThisStep(const BodyEntry& b) const {
    // Every ancestor, not only the nearest body: a sleeping body between two others is not
    // written, yet the write above it moved it and what is below it.
    for (const GameObject* g = b.rigidbody->gameObject().parentObject(); g; g = g->parentObject())
        if (const BodyEntry* carrier = bodyOn.Find(g); carrier && carrier->writtenStep == stepCount)
            return true;
    return false;
}

void PhysicsWorldImpl::FinishStep() {
    // A body that goes quiet is not visited again until something changes it: the velocity it
    // enters its next contacts with is the one it rests with.
    for (BodyEntry* b : stepVisited)
        if (b->stepPlace == kNotListed) b->velocityBeforeStep = b->rigidbody->velocity_;
    stepVisited.clear();
}

void PhysicsWorldImpl::CleanPairs(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    // Bullet measures no pair of two sleepers (a static collider counts as one): the pairs
    // just cleaned would end while they still touch. Waking what is around (the object itself
    // too, if it is a sleeping body) has them measured again at the next step.
    WakeSleepersAround(object);
}

void PhysicsWorldImpl::CleanAllPairs() {
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) CleanPairs(*objects[i]);
}

}  // namespace engine
