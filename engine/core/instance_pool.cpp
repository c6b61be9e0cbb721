/*
 * Keeps ready-made copies in a vector used as a queue: Fill appends at the end, Take advances
 * next_, and Clear destroys whatever lies beyond it.
 */
#include "engine/core/instance_pool.h"

#include "engine/core/engine.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

void InstancePool::Clear() {
    for (std::size_t i = next_; i < held_.size(); ++i)
        if (held_[i]) DestroyImmediate(*held_[i]);
    held_.clear();
    next_ = 0;
}

// Taken slots go first, so the vector's size equals the copies held: with 5 slots and next_ at 3,
// Fill(4) keeps 2 and makes 2.
void InstancePool::Fill(const GameObject& original, int count) {
    if (next_ > 0) {
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
    Engine& engine = Engine::Current();
    held_.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    Scene* outer = engine.SetBuildingScene(&engine.assetScene());
    while (static_cast<int>(held_.size()) < count) {
        const Transform& t = original.transform();
        held_.push_back(Instantiate(original, nullptr, t.position(), t.rotation()));
    }
    engine.SetBuildingScene(outer);
    for (const Ref<GameObject>& copy : held_)
        if (copy) engine.objectHeld(*copy);
}

Ref<GameObject> InstancePool::Take(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation) {
    while (next_ < held_.size()) {
        Ref<GameObject> copy = held_[next_];
        // The slot is emptied and passed before any callback runs, so a Take made from one gets
        // the next copy, not this one.
        held_[next_++] = Ref<GameObject>();
        if (!copy) continue;  // destroyed while held (the asset scene went away)
        GameObject& root = *copy;
        Scene& scene = Engine::Current().sceneForNewObjects();
        HierarchyActivation::MoveToScene(root, scene);
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
        // Placement comes first, so creation callbacks see the final position and rotation.
        if (scene.isLoaded() && root.activeInHierarchy()) HierarchyActivation::Activate(root);
        return copy;
    }
    return Instantiate(original, nullptr, position, rotation);
}

}  // namespace engine
