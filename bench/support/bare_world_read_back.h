#pragma once
// What a bare Bullet world's replay reads back after each step, as the game's sync would: each
// awake body's pose and velocities and every contact's normal, summed so that the optimiser
// keeps the reads.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace orbdance_bench {

// Adds the reads to `read`; the step's contacts.
inline int ReadBackAfterStep(const std::vector<btRigidBody*>& bodies, const btCollisionDispatcher& dispatcher,
                             btVector3& read) {
    for (const btRigidBody* body : bodies) {
        if (!body->isActive()) continue;
        const btTransform& pose = body->getWorldTransform();
        read += pose.getOrigin() + pose.getRotation().getAxis() + body->getLinearVelocity() +
                body->getAngularVelocity();
    }
    int contacts = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) read += m->getContactPoint(j).m_normalWorldOnB;
        contacts += m->getNumContacts();
    }
    return contacts;
}

}  // namespace orbdance_bench
