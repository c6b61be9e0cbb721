/*
 * Carries activation, deactivation, destruction and scene changes through an object's subtree.
 * Within each object, components are handled before children. DestroyNow then runs the destroy
 * callbacks, detaches the object and hands its memory on for later release. The shared
 * suspensionDepth makes GameObject::Attach hold back activation while a Suspension lives.
 */
#include "engine/core/hierarchy_activation.h"

#include "engine/core/component_lifecycle.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
// A depth rather than a flag, so suspensions can nest: with two alive, ending the inner one leaves
// 1 and activation stays held.
int suspensionDepth = 0;
}

HierarchyActivation::Suspension::Suspension() {
    ++suspensionDepth;
}
HierarchyActivation::Suspension::~Suspension() {
    --suspensionDepth;
}
bool HierarchyActivation::suspended() {
    return suspensionDepth > 0;
}

void HierarchyActivation::Activate(GameObject& object) {
    // Indices, not iterators: callbacks may add components or children as we go.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        // A callback may switch the object off or destroy it; the remaining components and the
        // children must then not be activated.
        if (!object.activeInHierarchy()) return;
        Component* c = object.components_[i].get();
        if (c) ComponentLifecycle::Activate(*c);
    }
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.children().size(); ++i) {
        GameObject& child = t.children()[i]->gameObject();
        if (child.activeSelf() && object.activeInHierarchy()) Activate(child);
    }
}

void HierarchyActivation::Deactivate(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c) ComponentLifecycle::Deactivate(*c);
    }
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.children().size(); ++i) {
        GameObject& child = t.children()[i]->gameObject();
        // A child that is off itself was already inactive, so its subtree has nothing to switch
        // off.
        if (child.activeSelf()) Deactivate(child);
    }
}

void HierarchyActivation::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // From here RemoveDestroyCallback blanks entries instead of erasing them, which keeps the
    // indices below valid.
    object.destroyPending_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c) ComponentLifecycle::Destroy(*c);
    }
    // Children detach themselves from the list as they go, so walk a copy.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) DestroyNow(child->gameObject());
    for (std::size_t i = 0; i < object.destroyCallbacks_.size(); ++i) {
        // Moved out before the call, so a callback that adds another and makes the vector grow
        // does not relocate the function being run. The size is read again each round, so the
        // added one runs too.
        auto cb = std::move(object.destroyCallbacks_[i].second);
        if (cb) Guarded(&object, "destroy callback", cb);
    }
    object.destroyCallbacks_.clear();
    // Set after the callbacks and before detaching, so they still see the object with its parent
    // and full path.
    object.destroyed_ = true;
    object.transform().SetParent(nullptr, false);
    object.MarkDead();
    if (object.scene_) {
        std::unique_ptr<GameObject> owned = object.scene_->Release(object);
        if (owned) {
            // The scene's own context frees it, after dropping its callback-list entries;
            // another context's end of frame would not know of them.
            if (Engine* engine = object.scene_->engine_)
                engine->ToGraveyard(std::move(owned));
            else if (Engine::HasCurrent())
                Engine::Current().ToGraveyard(std::move(owned));
            else
                owned.reset();
        }
    }
}

void HierarchyActivation::MoveToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    Scene* from = root.scene_;
    // Without an old scene there is no ownership to pass on, and only scene_ changes.
    std::unique_ptr<GameObject> owned = from ? from->Release(root) : nullptr;
    root.scene_ = &scene;
    if (owned) scene.Adopt(std::move(owned));
    // A new scene and creation number: a new place in the frame's walk.
    if (Engine* engine = scene.engine_) engine->WalkOrderChanged();
    // The old engine is told only if it differs from the new one, which has just been notified.
    if (from && from->engine_ && from->engine_ != scene.engine_) from->engine_->WalkOrderChanged();
    // Scenes own objects one by one, so each child moves separately, after its parent.
    for (Transform* child : root.transform().children()) MoveToScene(child->gameObject(), scene);
}

}  // namespace engine
