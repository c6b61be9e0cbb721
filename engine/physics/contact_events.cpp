// Which pairs of colliders touch after a step, and the enter/exit events that follow.
#include <map>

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
std::vector<GameObject*> Listeners(Collider& collider, const Ref<Rigidbody>& body) {
    std::vector<GameObject*> out{&collider.gameObject()};
    if (body && &body->gameObject() != out.front()) out.push_back(&body->gameObject());
    return out;
}

template <typename Call>
void Notify(const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other, Call call) {
    for (GameObject* object : Listeners(*self, body))
        for (const Ref<Component>& c : object->components()) {
            // Destroyed by an earlier listener: the pair ends silently.
            if (!self || !other) return;
            if (c && c->isActiveAndEnabled()) call(*c);
        }
}

Collision MakeCollision(const PairEvent& ev, bool forA) {
    Collision c;
    const Ref<Collider>& self = forA ? ev.a : ev.b;
    c.collider = forA ? ev.b : ev.a;
    c.gameObject = Ref<GameObject>(c.collider->gameObject());
    c.rigidbody = forA ? ev.bodyB : ev.bodyA;
    c.contacts.reserve(ev.points.size());
    for (const PairEvent::Point& p : ev.points) {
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
    return c;
}

}  // namespace

ColliderEntry* PhysicsWorldImpl::ChildEntry(const Slot* slot, int index) {
    if (!slot || slot->children.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(slot->children.size()))
        return slot->children[static_cast<std::size_t>(index)];
    return slot->children.size() == 1 ? slot->children.front() : nullptr;
}

std::vector<PairEvent> PhysicsWorldImpl::CollectContacts() {
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::map<Key, PairEvent> touching;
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
            ColliderEntry* a = swap ? e1 : e0;
            ColliderEntry* b = swap ? e0 : e1;
            PairEvent& ev = touching[{a->id, b->id}];
            if (!ev.a) {
                ev.trigger = trigger;
                ev.a = a->ref;
                ev.b = b->ref;
                ev.bodyA = a->body ? a->body->ref : Ref<Rigidbody>();
                ev.bodyB = b->body ? b->body->ref : Ref<Rigidbody>();
                ev.velocityA = VelocityOf(*a);
                ev.velocityB = VelocityOf(*b);
            }
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal0 = pt.m_normalWorldOnB;
            const btVector3 normalOnA = swap ? -normal0 : normal0;
            ev.points.push_back(
                {(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, normalOnA, pt.getDistance()});
            if (!trigger) ev.impulseOnA += FromBt(normalOnA * pt.getAppliedImpulse());
        }
    }

    std::vector<PairEvent> events;
    for (auto& [key, pair] : contacts) {
        auto now = touching.find(key);
        if (now != touching.end() && now->second.trigger == pair.trigger) continue;
        PairEvent ev;
        ev.enter = false;
        ev.trigger = pair.trigger;
        ev.a = pair.a;
        ev.b = pair.b;
        if (ev.a) ev.bodyA = ev.a->attachedRigidbody();
        if (ev.b) ev.bodyB = ev.b->attachedRigidbody();
        ev.velocityA = CurrentVelocity(ev.bodyA);
        ev.velocityB = CurrentVelocity(ev.bodyB);
        events.push_back(std::move(ev));
    }
    std::map<Key, ActivePair> next;
    for (auto& [key, ev] : touching) {
        next[key] = ActivePair{ev.trigger, ev.a, ev.b};
        auto before = contacts.find(key);
        if (before != contacts.end() && before->second.trigger == ev.trigger) continue;
        events.push_back(std::move(ev));
    }
    contacts = std::move(next);
    return events;
}

void PhysicsWorldImpl::Deliver(const std::vector<PairEvent>& events) {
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
            Notify(ev.a, ev.bodyA, ev.b, tell(ev.b));
            if (ev.a && ev.b) Notify(ev.b, ev.bodyB, ev.a, tell(ev.a));
        } else {
            const Collision forA = MakeCollision(ev, true);
            const Collision forB = MakeCollision(ev, false);
            auto tell = [enter = ev.enter](const Collision* collision) {
                return [enter, collision](Component& c) {
                    if (enter)
                        ComponentLifecycle::CollisionEnter(c, *collision);
                    else
                        ComponentLifecycle::CollisionExit(c, *collision);
                };
            };
            Notify(ev.a, ev.bodyA, ev.b, tell(&forA));
            if (ev.a && ev.b) Notify(ev.b, ev.bodyB, ev.a, tell(&forB));
        }
    }
}

}  // namespace engine
