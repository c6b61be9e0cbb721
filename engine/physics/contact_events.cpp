// Which pairs of colliders touch after a step, and the enter/exit events that follow.
#include <algorithm>

#include "engine/core/component_lifecycle.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Solid pairs count as touching a little before their surfaces meet, so a body resting on
// the ground does not flicker in and out of contact. Triggers need a real overlap.
constexpr float kContactOffset = 0.01f;

Vector3 VelocityOf(const ColliderEntry& e) {
    return e.body ? e.body->velocityBeforeStep : Vector3(0, 0, 0);
}

Vector3 CurrentVelocity(const Ref<Rigidbody>& body) {
    return body ? body->velocity() : Vector3(0, 0, 0);
}

// The objects that hear about a collider's contacts: its own, and its body's if that is
// another one.
struct ContactListeners {
    GameObject* objects[2] = {nullptr, nullptr};
    int count = 0;
};

ContactListeners Listeners(Collider& collider, const Ref<Rigidbody>& body) {
    ContactListeners out;
    out.objects[out.count++] = &collider.gameObject();
    if (body && &body->gameObject() != out.objects[0]) out.objects[out.count++] = &body->gameObject();
    return out;
}

// `components` is storage lent by the caller; each object's list is taken before its
// components hear, so one added meanwhile waits for the next contact.
template <typename Call>
void Notify(const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other,
            std::vector<Ref<Component>>& components, Call call) {
    const ContactListeners listeners = Listeners(*self, body);
    for (int i = 0; i < listeners.count; ++i) {
        listeners.objects[i]->CollectComponents(components);
        for (const Ref<Component>& c : components) {
            // Destroyed by an earlier listener: the pair ends silently.
            if (!self || !other) return;
            if (c && c->isActiveAndEnabled()) call(*c);
        }
    }
}

void MakeCollision(const PairEvent& ev, const std::vector<PairEvent::Point>& points, bool forA,
                   Collision& c) {
    const Ref<Collider>& self = forA ? ev.a : ev.b;
    c.collider = forA ? ev.b : ev.a;
    c.gameObject = Ref<GameObject>(c.collider->gameObject());
    c.rigidbody = forA ? ev.bodyB : ev.bodyA;
    c.contacts.clear();
    for (std::size_t i = ev.firstPoint; i < ev.firstPoint + ev.pointCount; ++i) {
        const PairEvent::Point& p = points[i];
        ContactPoint cp;
        cp.point = FromBt(p.point);
        cp.normal = FromBt(forA ? p.normalOnA : -p.normalOnA);
        cp.separation = p.separation;
        cp.thisCollider = self;
        cp.otherCollider = c.collider;
        c.contacts.push_back(cp);
    }
    c.relativeVelocity = forA ? ev.velocityA - ev.velocityB : ev.velocityB - ev.velocityA;
    c.impulse = forA ? ev.impulseOnA : -ev.impulseOnA;
}

// Drops the handles a delivered collision still holds; the contact list keeps its storage.
void ReleaseCollision(Collision& c) {
    c.collider = {};
    c.gameObject = {};
    c.rigidbody = {};
    c.contacts.clear();
}

}  // namespace

ColliderEntry* PhysicsWorldImpl::ChildEntry(const Slot* slot, int index) {
    if (!slot || slot->children.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(slot->children.size()))
        return slot->children[static_cast<std::size_t>(index)];
    return slot->children.size() == 1 ? slot->children.front() : nullptr;
}

void PhysicsWorldImpl::CollectContacts() {
    pairRuns.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Slot* s0 = SlotOf(m->getBody0());
        const Slot* s1 = SlotOf(m->getBody1());
        // The pair of the manifold's last point, and what was worked out for it: a manifold
        // nearly always holds one pair's points.
        ColliderEntry* last0 = nullptr;
        ColliderEntry* last1 = nullptr;
        bool trigger = false, collide = false, swap = false;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderEntry* e0 = ChildEntry(s0, pt.m_index0);
            ColliderEntry* e1 = ChildEntry(s1, pt.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            if (e0 != last0 || e1 != last1) {
                last0 = e0;
                last1 = e1;
                trigger = e0->trigger || e1->trigger;
                collide = owner.LayersCollide(e0->layer, e1->layer);
                swap = e1->id < e0->id;
            }
            if (!collide) continue;
            // A point the solver pushed on touches, however far apart its last measure put the
            // shapes: a landing body meets the ground in the step that stops it.
            if (pt.getDistance() > (trigger ? 0.f : kContactOffset) &&
                (trigger || pt.getAppliedImpulse() <= 0))
                continue;
            ColliderEntry* a = swap ? e1 : e0;
            ColliderEntry* b = swap ? e0 : e1;
            const PairKey key{a->id, b->id};
            if (pairRuns.empty() || pairRuns.back().manifold != m || pairRuns.back().key != key)
                pairRuns.push_back(
                    {key, static_cast<std::uint32_t>(pairRuns.size()), a, b, m, 0, trigger, swap});
            pairRuns.back().points |= static_cast<std::uint8_t>(1u << j);
        }
    }
    // Runs of one pair stay in the order they were found, and so do the pair's points.
    auto runBefore = [](const PairRun& x, const PairRun& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    };
    if (!std::is_sorted(pairRuns.begin(), pairRuns.end(), runBefore))
        std::sort(pairRuns.begin(), pairRuns.end(), runBefore);

    stepEvents.clear();
    stepPoints.clear();
    enterRuns.clear();
    nextContacts.clear();
    auto exit = [this](const ActivePair& pair) {
        PairEvent& ev = stepEvents.emplace_back();
        ev.enter = false;
        ev.trigger = pair.trigger;
        ev.a = pair.a;
        ev.b = pair.b;
        if (ev.a) ev.bodyA = ev.a->attachedRigidbody();
        if (ev.b) ev.bodyB = ev.b->attachedRigidbody();
        ev.velocityA = CurrentVelocity(ev.bodyA);
        ev.velocityB = CurrentVelocity(ev.bodyB);
    };
    // Last step's pairs and this step's, both by key, walked side by side: exits come in key
    // order, then enters in key order.
    std::size_t old = 0;
    for (std::size_t r = 0; r < pairRuns.size();) {
        std::size_t end = r + 1;
        while (end < pairRuns.size() && pairRuns[end].key == pairRuns[r].key) ++end;
        const PairKey key = pairRuns[r].key;
        const PairRun& first = pairRuns[r];
        for (; old < contacts.size() && contacts[old].first < key; ++old) exit(contacts[old].second);
        ActivePair* before =
            old < contacts.size() && contacts[old].first == key ? &contacts[old++].second : nullptr;
        if (before && before->trigger == first.trigger) {
            // A pair that goes on keeps its handles: moved, not copied (no reference counting
            // per touching pair and step).
            nextContacts.push_back(
                {key, ActivePair{first.trigger, std::move(before->a), std::move(before->b)}});
        } else {
            if (before) exit(*before);  // it changed kind: the old one ends, the new one starts
            nextContacts.push_back({key, ActivePair{first.trigger, first.a->ref, first.b->ref}});
            enterRuns.emplace_back(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(end));
        }
        r = end;
    }
    for (; old < contacts.size(); ++old) exit(contacts[old].second);

    for (const auto& [runsFrom, runsTo] : enterRuns) {
        const PairRun& first = pairRuns[runsFrom];
        PairEvent& ev = stepEvents.emplace_back();
        ev.trigger = first.trigger;
        ev.a = first.a->ref;
        ev.b = first.b->ref;
        ev.bodyA = first.a->body ? first.a->body->ref : Ref<Rigidbody>();
        ev.bodyB = first.b->body ? first.b->body->ref : Ref<Rigidbody>();
        ev.velocityA = VelocityOf(*first.a);
        ev.velocityB = VelocityOf(*first.b);
        ev.firstPoint = stepPoints.size();
        for (std::uint32_t r = runsFrom; r < runsTo; ++r) {
            const PairRun& run = pairRuns[r];
            for (int j = 0; j < run.manifold->getNumContacts(); ++j) {
                if (!(run.points & (1u << j))) continue;
                const btManifoldPoint& pt = run.manifold->getContactPoint(j);
                // Bullet's normal points from body 1 towards body 0.
                const btVector3 normalOnA = run.swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                stepPoints.push_back({(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, normalOnA,
                                      pt.getDistance()});
                if (!ev.trigger) ev.impulseOnA += FromBt(normalOnA * pt.getAppliedImpulse());
            }
        }
        ev.pointCount = stepPoints.size() - ev.firstPoint;
    }
    contacts.swap(nextContacts);
}

void PhysicsWorldImpl::Deliver(const std::vector<PairEvent>& events,
                               const std::vector<PairEvent::Point>& points) {
    // Taken out while in use and handed back after, in case a callback delivers again.
    DeliveryScratch scratch = std::move(deliveryScratch);
    for (const PairEvent& ev : events) {
        // A destroyed collider can no longer be named: its pairs end without events.
        if (!ev.a || !ev.b) continue;
        if (ev.trigger) {
            auto tell = [enter = ev.enter](const Ref<Collider>& other) {
                return [enter, other](Component& c) {
                    if (enter)
                        ComponentLifecycle::TriggerEnter(c, *other);
                    else
                        ComponentLifecycle::TriggerExit(c, *other);
                };
            };
            Notify(ev.a, ev.bodyA, ev.b, scratch.components, tell(ev.b));
            if (ev.a && ev.b) Notify(ev.b, ev.bodyB, ev.a, scratch.components, tell(ev.a));
        } else {
            MakeCollision(ev, points, true, scratch.forA);
            MakeCollision(ev, points, false, scratch.forB);
            auto tell = [enter = ev.enter](const Collision* collision) {
                return [enter, collision](Component& c) {
                    if (enter)
                        ComponentLifecycle::CollisionEnter(c, *collision);
                    else
                        ComponentLifecycle::CollisionExit(c, *collision);
                };
            };
            Notify(ev.a, ev.bodyA, ev.b, scratch.components, tell(&scratch.forA));
            if (ev.a && ev.b) Notify(ev.b, ev.bodyB, ev.a, scratch.components, tell(&scratch.forB));
        }
    }
    scratch.components.clear();
    ReleaseCollision(scratch.forA);
    ReleaseCollision(scratch.forB);
    deliveryScratch = std::move(scratch);
}

}  // namespace engine
