// Ray and sphere casts.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// A single NaN or infinite component is enough to fail.
bool IsFiniteVector(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bullet asks this before the exact test. An object without a slot, or a body whose slot lists no
// collider, could never yield an entry, so it is skipped early.
bool Queryable(const btBroadphaseProxy* proxy) {
    const Slot* slot = PhysicsWorldImpl::SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return slot && !slot->children.empty();
}

// Collects every accepted hit; keeping the closest fraction at its start value makes Bullet
// report all of them.
struct AllRayHits final : btCollisionWorld::RayResultCallback {
    // The filter is held by reference and must outlive the callback; here both last only for one
    // cast.
    explicit AllRayHits(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex. A lone primitive
        // comes without shape info and gives -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = PhysicsWorldImpl::ChildEntry(PhysicsWorldImpl::SlotOf(r.m_collisionObject), child);
        if (e && filter.Accepts(*e)) {
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // The zero point is a placeholder that CastRay fills in once the test is over.
            hits.push_back({e, static_cast<float>(r.m_hitFraction), btVector3(0, 0, 0), normal});
        }
        return m_closestHitFraction;
    }
    const QueryFilter& filter;
    std::vector<RawHit> hits;
};

// Works as AllRayHits does, except for the point: a sphere touches things up to its radius away
// from the path of its centre, so the point must come from Bullet and not from the fraction.
struct AllSweepHits final : btCollisionWorld::ConvexResultCallback {
    explicit AllSweepHits(const QueryFilter& f) : filter(f) {}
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
            hits.push_back({e, static_cast<float>(r.m_hitFraction), r.m_hitPointLocal, normal});
        }
        return m_closestHitFraction;
    }
    const QueryFilter& filter;
    std::vector<RawHit> hits;
};

// Returns a unit vector, so that lengths along it are world distances: (0, 0, 5) becomes (0, 0,
// 1). A NaN component, or one so large that its square overflows, makes the length non-finite and
// throws too.
Vector3 CheckedDirection(const Ray& ray) {
    if (!IsFiniteVector(ray.origin)) throw std::invalid_argument("a cast's origin must be finite");
    const float length = glm::length(ray.direction);
    if (!std::isfinite(length) || length < 1e-12f)
        throw std::invalid_argument("a cast needs a finite, non-zero direction");
    return ray.direction / length;
}

// Zero and infinity both pass. NaN needs its own test because NaN < 0 is false.
void CheckDistance(float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance < 0)
        throw std::invalid_argument("a cast's distance must not be negative or NaN");
}

void CheckRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0)
        throw std::invalid_argument("a sphere cast's radius must be finite and not negative");
}

}  // namespace

// Takes the distance to the farthest corner of the broadphase bounds, plus the radius and a margin
// of 1. With the origin at 0, bounds from (-3, -4, 0) to (3, 4, 0) and radius 0.5, the farthest
// corner is 5 away: an unlimited cast reaches 6.5, while a maxDistance of 2 stays 2.
float PhysicsWorldImpl::ReachWithin(const btVector3& origin, float maxDistance, float radius) const {
    // Bullet casts a finite segment; an unlimited cast reaches just past everything there is,
    // which also keeps hit distances precise.
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    float farthest = 0;
    // Each bit of the counter picks the high or low side of one axis: 5 is binary 101, so high x,
    // low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                          (corner & 4) ? hi.z() : lo.z());
        farthest = std::max(farthest, static_cast<float>((p - origin).length()));
    }
    return std::min(maxDistance, farthest + radius + 1);
}

// The hits come back in the order Bullet found them; Cast does the sorting.
std::vector<RawHit> PhysicsWorldImpl::CastRay(const btVector3& from, const btVector3& to,
                                              const QueryFilter& filter) {
    AllRayHits hits(filter);
    world->rayTest(from, to, hits);
    for (RawHit& h : hits.hits) h.point = from.lerp(to, h.fraction);
    // hits.hits is a member, not a local variable, so without std::move the vector would be
    // copied.
    return std::move(hits.hits);
}

// A sphere looks the same however it is turned, so both ends of the sweep use the identity
// rotation.
std::vector<RawHit> PhysicsWorldImpl::CastSphere(const btVector3& from, const btVector3& to, float radius,
                                                 const QueryFilter& filter) {
    btSphereShape sphere(radius);
    AllSweepHits hits(filter);
    world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), hits);
    return std::move(hits.hits);
}

namespace {

// The shared path of the four public casts: check the arguments, sync, cast, sort, then convert. A
// radius of 0 takes the ray branch.
std::vector<RaycastHit> Cast(PhysicsWorld& world, PhysicsWorldImpl& impl, const Ray& ray, float radius,
                             float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers,
                             bool all) {
    const Vector3 direction = CheckedDirection(ray);
    CheckDistance(maxDistance);
    CheckRadius(radius);
    // Must come before ReachWithin, which reads broadphase bounds that the sync may move. The
    // checks come first, so a bad argument throws before anything is synced.
    world.SyncTransforms();
    // A zero-length segment has no direction for Bullet to follow. Returning only here means bad
    // arguments still throw at distance 0.
    if (maxDistance == 0) return {};
    QueryFilter filter;
    filter.mask = layerMask;
    filter.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                             ? world.queriesHitTriggers
                             : triggers == QueryTriggerInteraction::Collide;
    const btVector3 from = ToBt(ray.origin);
    // Fractions are relative to this length, not to maxDistance, so the distance below must use it
    // too: fraction 0.5 of a reach of 6.5 is 3.25.
    const float length = impl.ReachWithin(from, maxDistance, radius);
    const btVector3 to = from + ToBt(direction) * length;
    std::vector<RawHit> raw =
        radius > 0 ? impl.CastSphere(from, to, radius, filter) : impl.CastRay(from, to, filter);
    // Equal fractions are ordered by collider id, so a tie does not depend on Bullet's traversal
    // order.
    std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->id < b.entry->id;
    });
    // Only after the sort is the first element the nearest hit.
    if (!all && raw.size() > 1) raw.resize(1);
    std::vector<RaycastHit> out;
    out.reserve(raw.size());
    for (const RawHit& h : raw) {
        RaycastHit hit;
        hit.point = FromBt(h.point);
        const float n = static_cast<float>(h.normal.length());
        // A zero-length normal stays zero instead of being divided by 0.
        hit.normal = n > 0 ? FromBt(h.normal / n) : Vector3(0, 0, 0);
        hit.distance = h.fraction * length;
        hit.collider = h.entry->ref;
        out.push_back(hit);
    }
    return out;
}

}  // namespace

// hit may be null when only the yes or no matters, and it is left untouched on a miss.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, LayerMask layerMask,
                           QueryTriggerInteraction triggers) {
    auto hits = Cast(*this, *impl_, ray, 0, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

// Nearest first, and empty when nothing is hit.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                                 QueryTriggerInteraction triggers) {
    return Cast(*this, *impl_, ray, 0, maxDistance, layerMask, triggers, true);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit* hit, float maxDistance,
                              LayerMask layerMask, QueryTriggerInteraction triggers) {
    auto hits = Cast(*this, *impl_, ray, radius, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

// Hits are kept per collider, so a body with several colliders can appear more than once.
std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                                    LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Cast(*this, *impl_, ray, radius, maxDistance, layerMask, triggers, true);
}

}  // namespace engine
