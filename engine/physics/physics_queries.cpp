// Ray and sphere casts.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

bool IsFiniteVector(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Asked by Bullet before the exact test. A body without colliders carries the empty shape and has
// no entry to report, so it is skipped here.
bool Queryable(const btBroadphaseProxy* proxy) {
    const Slot* slot = PhysicsWorldImpl::SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return slot && !slot->children.empty();
}

// Collects every accepted hit; keeping the closest fraction at its start value makes Bullet
// report all of them.
struct AllRayHits final : btCollisionWorld::RayResultCallback {
    AllRayHits(const QueryFilter& f, std::vector<RawHit>& out) : filter(f), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet puts the child's index in m_triangleIndex; a plain shape comes
        // without shape info, and -1 says so to ChildEntry.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = PhysicsWorldImpl::ChildEntry(PhysicsWorldImpl::SlotOf(r.m_collisionObject), child);
        if (e && filter.Accepts(*e)) {
            // A normal is a direction, so the object's rotation applies to it but not its
            // position.
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // The point stays zero here; CastRay works it out from the fraction.
            hits.push_back({e, static_cast<float>(r.m_hitFraction), btVector3(0, 0, 0), normal});
        }
        // A rejected hit returns the same value, so a filtered collider does not hide what lies
        // behind it.
        return m_closestHitFraction;
    }
    // Both references belong to the caller and must outlive the cast.
    const QueryFilter& filter;
    std::vector<RawHit>& hits;
};

struct AllSweepHits final : btCollisionWorld::ConvexResultCallback {
    AllSweepHits(const QueryFilter& f, std::vector<RawHit>& out) : filter(f), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e =
            PhysicsWorldImpl::ChildEntry(PhysicsWorldImpl::SlotOf(r.m_hitCollisionObject), child);
        if (e && filter.Accepts(*e)) {
            const btVector3 normal =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Despite its name, m_hitPointLocal is a world position in a sweep result, so
            // CastSphere has no points to fill in.
            hits.push_back({e, static_cast<float>(r.m_hitFraction), r.m_hitPointLocal, normal});
        }
        return m_closestHitFraction;
    }
    const QueryFilter& filter;
    std::vector<RawHit>& hits;
};

// Returns the direction at unit length, so distances are in world units: (0, 0, 5) becomes (0, 0,
// 1). Components so large that their squares overflow a float give an infinite length and are
// refused too.
Vector3 CheckedDirection(const Ray& ray) {
    if (!IsFiniteVector(ray.origin)) throw std::invalid_argument("a cast's origin must be finite");
    const float length = glm::length(ray.direction);
    if (!std::isfinite(length) || length < 1e-12f)
        throw std::invalid_argument("a cast needs a finite, non-zero direction");
    return ray.direction / length;
}

void CheckDistance(float maxDistance) {
    // NaN needs its own test, since it compares false with everything. Infinity passes, and
    // ReachWithin cuts it down.
    if (std::isnan(maxDistance) || maxDistance < 0)
        throw std::invalid_argument("a cast's distance must not be negative or NaN");
}

void CheckRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0)
        throw std::invalid_argument("a sphere cast's radius must be finite and not negative");
}

}  // namespace

// Example: with bounds from -10 to 10 on each axis and the origin at the centre, the farthest
// corner is about 17.3 away. An unlimited cast of radius 0.5 then reaches about 18.8, while a
// maxDistance of 5 stays 5.
float PhysicsWorldImpl::ReachWithin(const btVector3& origin, float maxDistance, float radius) const {
    // Bullet casts a finite segment; an unlimited cast reaches just past everything there is,
    // which also keeps hit distances precise.
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    float farthest = 0;
    // The farthest point of a box is always a corner. The three bits of the index pick high or low
    // per axis: 5 is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                          (corner & 4) ? hi.z() : lo.z());
        farthest = std::max(farthest, static_cast<float>((p - origin).length()));
    }
    return std::min(maxDistance, farthest + radius + 1);
}

void PhysicsWorldImpl::CastRay(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                               std::vector<RawHit>& out) {
    // The list is replaced, not added to.
    out.clear();
    AllRayHits hits(filter, out);
    world->rayTest(from, to, hits);
    for (RawHit& h : out) h.point = from.lerp(to, h.fraction);
}

void PhysicsWorldImpl::CastSphere(const btVector3& from, const btVector3& to, float radius,
                                  const QueryFilter& filter, std::vector<RawHit>& out) {
    out.clear();
    // Bullet uses the shape only during the call, so it can live on the stack.
    btSphereShape sphere(radius);
    AllSweepHits hits(filter, out);
    world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), hits);
}

namespace {

// The length must be the one Cast returned for this hit list: fraction 0.25 of a length of 40 is a
// distance of 10. For a sphere that is how far its centre travelled, not how far away the point
// is.
RaycastHit ToHit(const RawHit& h, float length) {
    RaycastHit hit;
    hit.point = FromBt(h.point);
    const float n = static_cast<float>(h.normal.length());
    // A normal of zero length stays zero instead of being divided by 0.
    hit.normal = n > 0 ? FromBt(h.normal / n) : Vector3(0, 0, 0);
    hit.distance = h.fraction * length;
    hit.collider = h.entry->ref;
    return hit;
}

// Leaves the hits, nearest first, in the world's hit list and returns the cast's length, or
// a negative length for a cast of no distance. The hit list keeps its storage, so a cast
// for the nearest hit allocates nothing.
float Cast(PhysicsWorld& world, PhysicsWorldImpl& impl, const Ray& ray, float radius, float maxDistance,
           LayerMask layerMask, QueryTriggerInteraction triggers) {
    // Arguments are checked before anything is changed, so a cast that throws leaves the previous
    // hit list alone.
    const Vector3 direction = CheckedDirection(ray);
    CheckDistance(maxDistance);
    CheckRadius(radius);
    // Must come before ReachWithin and the cast, which both read the bounds this brings up to
    // date.
    world.SyncTransforms();
    std::vector<RawHit>& raw = impl.queryHits;
    // Cleared before the early return, so a cast of no distance finds an empty list and its -1 is
    // never multiplied.
    raw.clear();
    if (maxDistance == 0) return -1;
    QueryFilter filter;
    filter.mask = layerMask;
    // UseGlobal takes the world's setting; otherwise only Collide lets triggers be hit.
    filter.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                             ? world.queriesHitTriggers
                             : triggers == QueryTriggerInteraction::Collide;
    const btVector3 from = ToBt(ray.origin);
    const float length = impl.ReachWithin(from, maxDistance, radius);
    const btVector3 to = from + ToBt(direction) * length;
    if (radius > 0)
        impl.CastSphere(from, to, radius, filter, raw);
    else
        impl.CastRay(from, to, filter, raw);
    // Equal fractions fall back on the entry id, so ties do not depend on the order Bullet reports
    // in: of ids 7 and 3 at fraction 0.2, id 3 comes first.
    std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->id < b.entry->id;
    });
    return length;
}

// The caller may pass null to learn only whether something was hit. On a miss its hit is left as
// it was.
bool Nearest(PhysicsWorldImpl& impl, float length, RaycastHit* hit) {
    if (impl.queryHits.empty()) return false;
    if (hit) *hit = ToHit(impl.queryHits.front(), length);
    return true;
}

// Copies the hits out, because the next cast reuses the world's list.
std::vector<RaycastHit> Every(PhysicsWorldImpl& impl, float length) {
    std::vector<RaycastHit> out;
    out.reserve(impl.queryHits.size());
    for (const RawHit& h : impl.queryHits) out.push_back(ToHit(h, length));
    return out;
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, LayerMask layerMask,
                           QueryTriggerInteraction triggers) {
    // Cast is an argument, so it has filled the hit list before Nearest reads it. The radius of 0
    // selects the ray.
    return Nearest(*impl_, Cast(*this, *impl_, ray, 0, maxDistance, layerMask, triggers), hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                                 QueryTriggerInteraction triggers) {
    return Every(*impl_, Cast(*this, *impl_, ray, 0, maxDistance, layerMask, triggers));
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit* hit, float maxDistance,
                              LayerMask layerMask, QueryTriggerInteraction triggers) {
    // A radius of 0 is accepted and gives the same result as Raycast.
    return Nearest(*impl_, Cast(*this, *impl_, ray, radius, maxDistance, layerMask, triggers), hit);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                                    LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Every(*impl_, Cast(*this, *impl_, ray, radius, maxDistance, layerMask, triggers));
}

}  // namespace engine
