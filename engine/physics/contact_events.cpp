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
    touchPoints.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const Slot* s0 = SlotOf(m->getBody0());
        const Slot* s1 = SlotOf(m->getBody1());
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderEntry* e0 = ChildEntry(s0, pt.m_index0);
            ColliderEntry* e1 = ChildEntry(s1, pt.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            const bool trigger = e0->trigger || e1->trigger;
            if (pt.getDistance() > (trigger ? 0.f : kContactOffset)) continue;
            if (!owner.LayersCollide(e0->layer, e1->layer)) continue;
            const bool swap = e1->id < e0->id;
            TouchPoint& tp = touchPoints.emplace_back();
            tp.a = swap ? e1 : e0;
            tp.b = swap ? e0 : e1;
            tp.key = {tp.a->id, tp.b->id};
            tp.order = static_cast<int>(touchPoints.size());
            tp.trigger = trigger;
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal0 = pt.m_normalWorldOnB;
            tp.point = {(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f,
                        swap ? -normal0 : normal0, pt.getDistance()};
            tp.appliedImpulse = pt.getAppliedImpulse();
        }
    }
    // In place (no merge buffer); the order field keeps each pair's points as they were found.
    std::sort(touchPoints.begin(), touchPoints.end(), [](const TouchPoint& x, const TouchPoint& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    auto findIn = [](std::vector<std::pair<PairKey, ActivePair>>& list, const PairKey& key) -> ActivePair* {
        auto it = std::lower_bound(list.begin(), list.end(), key,
                                   [](const auto& entry, const PairKey& k) { return entry.first < k; });
        return it != list.end() && it->first == key ? &it->second : nullptr;
    };
    nextContacts.clear();
    for (std::size_t i = 0; i < touchPoints.size(); ++i)
        if (i == 0 || touchPoints[i].key != touchPoints[i - 1].key) {
            const TouchPoint& tp = touchPoints[i];
            // A pair that goes on keeps its handles: moved, not copied (no reference counting
            // per touching pair and step). Only its kind is read from the old entry below.
            ActivePair* before = findIn(contacts, tp.key);
            if (before && before->trigger == tp.trigger)
                nextContacts.push_back(
                    {tp.key, ActivePair{tp.trigger, std::move(before->a), std::move(before->b)}});
            else
                nextContacts.push_back({tp.key, ActivePair{tp.trigger, tp.a->ref, tp.b->ref}});
        }

    stepEvents.clear();
    stepPoints.clear();
    for (auto& [key, pair] : contacts) {
        const ActivePair* now = findIn(nextContacts, key);
        if (now && now->trigger == pair.trigger) continue;
        PairEvent& ev = stepEvents.emplace_back();
        ev.enter = false;
        ev.trigger = pair.trigger;
        ev.a = pair.a;
        ev.b = pair.b;
        if (ev.a) ev.bodyA = ev.a->attachedRigidbody();
        if (ev.b) ev.bodyB = ev.b->attachedRigidbody();
        ev.velocityA = CurrentVelocity(ev.bodyA);
        ev.velocityB = CurrentVelocity(ev.bodyB);
    }
    for (std::size_t i = 0; i < touchPoints.size();) {
        std::size_t end = i + 1;
        while (end < touchPoints.size() && touchPoints[end].key == touchPoints[i].key) ++end;
        const TouchPoint& first = touchPoints[i];
        const ActivePair* before = findIn(contacts, first.key);
        if (!before || before->trigger != first.trigger) {
            PairEvent& ev = stepEvents.emplace_back();
            ev.trigger = first.trigger;
            ev.a = first.a->ref;
            ev.b = first.b->ref;
            ev.bodyA = first.a->body ? first.a->body->ref : Ref<Rigidbody>();
            ev.bodyB = first.b->body ? first.b->body->ref : Ref<Rigidbody>();
            ev.velocityA = VelocityOf(*first.a);
            ev.velocityB = VelocityOf(*first.b);
            ev.firstPoint = stepPoints.size();
            ev.pointCount = end - i;
            for (std::size_t k = i; k < end; ++k) {
                stepPoints.push_back(touchPoints[k].point);
                if (!ev.trigger)
                    ev.impulseOnA += FromBt(touchPoints[k].point.normalOnA * touchPoints[k].appliedImpulse);
            }
        }
        i = end;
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
