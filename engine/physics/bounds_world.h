#pragma once
// Bullet's world with one less pass over bounds: a cast's sync brings the bounds of what moved
// up to date before it asks Bullet, and the step that follows would work out those same bounds
// again. An object whose bounds the wrapper refreshed since the last step, and which nothing
// changed since, is handed its stored bounds instead; everything else keeps Bullet's own rule.
#include <btBulletDynamicsCommon.h>

#include <climits>

namespace engine {

class BoundsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Updates an object's bounds now and marks them fresh until the next step. Only static and
    // kinematic objects keep the mark: a dynamic body's step bounds also cover the pose Bullet
    // predicts for it in that step.
    void RefreshBounds(btCollisionObject& object) {
        updateSingleAabb(&object);
        const bool keeps = object.isStaticOrKinematicObject() && object.getBroadphaseHandle() &&
                           object.getActivationState() != DISABLE_SIMULATION;
        object.setUserIndex3(keeps ? fresh_ : kStale);
    }
    // For whoever changes an object's pose or shape after refreshing it.
    static void Stale(btCollisionObject& object) { object.setUserIndex3(kStale); }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        Stale(*object);  // its new proxy's bounds lack Bullet's contact margin
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        Stale(*body);
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    }

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            if (object->getUserIndex3() == fresh_ && proxy) {
                // The bounds Bullet would work out are the ones it stored: set them again, so
                // the broad phase sees the very same calls as without the shortcut.
                m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, m_dispatcher1);
            } else {
                updateSingleAabb(object);
            }
        }
        fresh_ = fresh_ == INT_MAX ? 0 : fresh_ + 1;
    }

private:
    static constexpr int kStale = -1;
    int fresh_ = 0;
};

}  // namespace engine
