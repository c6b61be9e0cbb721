#pragma once
// A named object in a scene: a layer, an active flag, one Transform and ordered components.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/cached_cast.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    // Creates an active object in the scene being built, else in the active scene. With a
    // parent it joins the parent's scene as its last child; a destroyed parent is a
    // MissingReferenceError.
    static Ref<GameObject> Create(std::string name, Transform* parent = nullptr);
    // The first active object with this name in the loaded scenes, in creation order.
    static Ref<GameObject> Find(std::string_view name);

    ~GameObject() override;

    std::string name;

    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31, else std::out_of_range
    // Moves whenever any object anywhere gets a different layer: systems that cache layers
    // (the physics world) look again only then.
    static std::uint64_t layerChanges();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return chainActive_ && !destroyed_; }
    void SetActive(bool active);
    // True from the start of its destruction, while its components' callbacks still run.
    bool isBeingDestroyed() const { return destroyPending_ || destroyed_; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    std::string path() const;  // "Root/Child/Name"
    std::string DescribeForLog() const override;

    template <typename T, typename... Args>
    Ref<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return Ref<T>(raw);
    }
    // Takes ownership of a ready-made component (loaders, copies).
    Component& AddComponentInstance(std::unique_ptr<Component> component) {
        return Attach(std::move(component));
    }

    template <typename T>
    Ref<T> GetComponent() const {
        for (auto& c : components_)
            if (c && !c->destroyed_)
                if (auto* t = CachedCast<T>(c.get())) return Ref<T>(t);
        return {};
    }
    // Calls `visit` with each live component of type T in order, without making a list.
    template <typename T, typename Visit>
    void ForEachComponent(Visit&& visit) const {
        // Index, not iterator: a visit may add components.
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i].get(); c && !c->destroyed_)
                if (auto* t = CachedCast<T>(c)) visit(*t);
    }
    template <typename T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (auto& c : components_)
            if (c && !c->destroyed_)
                if (auto* t = CachedCast<T>(c.get())) out.emplace_back(t);
        return out;
    }
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // The same list written into `out` (cleared first), so a caller can keep its storage.
    template <typename T>
    void GetComponentsInChildren(std::vector<Ref<T>>& out, bool includeInactive = false) const {
        out.clear();
        VisitSubtree(includeInactive, [&](const GameObject& g) {
            g.ForEachComponent<T>([&](T& t) { out.emplace_back(&t); });
            return true;
        });
    }
    template <typename T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (includeInactive || g->activeInHierarchy())
                if (auto r = g->GetComponent<T>()) return r;
        return {};
    }

    // All components, in order, including the Transform (index 0).
    std::vector<Ref<Component>> components() const;
    // The same list written into `out` (cleared first), so a caller can keep its storage.
    void CollectComponents(std::vector<Ref<Component>>& out) const;
    GameObject* parentObject() const;

    // Runs when the object is destroyed, after its components' destroy callbacks.
    using DestroyCallbackId = std::uint64_t;
    DestroyCallbackId AddDestroyCallback(std::function<void()> callback);
    void RemoveDestroyCallback(DestroyCallbackId id);

    // Depth-first over this object and its descendants; the visitor returns false to stop.
    // Inactive subtrees are skipped unless includeInactive.
    bool VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend struct ComponentLifecycle;
    friend struct HierarchyActivation;
    GameObject(std::string objectName, Scene* owningScene);
    Component& Attach(std::unique_ptr<Component> component);
    // Recomputes the cached chain of active flags here and below, after a flag or a parent changed.
    void RefreshChainActive();

    int layer_ = 0;
    bool activeSelf_ = true;
    bool chainActive_ = true;  // this object's and every parent's activeSelf
    bool destroyed_ = false;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    std::uint64_t creationNumber_ = 0;  // the frame's walk order, given by the scene
    std::size_t sceneSlot_ = 0;         // index in the scene's object list
    std::uint32_t nextWalkIndex_ = 1;   // the Transform has 0
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::pair<DestroyCallbackId, std::function<void()>>> destroyCallbacks_;
    DestroyCallbackId nextCallbackId_ = 0;
};

inline Transform& Component::transform() const {
    return gameObject().transform();
}
template <typename T>
Ref<T> Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <typename T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <typename T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return gameObject().GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<Ref<T>> Component::GetComponents() const {
    return gameObject().GetComponents<T>();
}
template <typename T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject().GetComponentsInChildren<T>(includeInactive);
}

// Destroys at the end of this frame, or after `delaySeconds` of scaled time.
void Destroy(GameObject& object, float delaySeconds = 0.f);
void Destroy(Component& component, float delaySeconds = 0.f);
// Null and dead handles are ignored, as engines usually do for destroy.
void Destroy(const Ref<GameObject>& object, float delaySeconds = 0.f);
// Destroys at once: callbacks run inside the call; memory goes at the end of the frame.
void DestroyImmediate(GameObject& object);
// Moves a root object (and its children) out of the scene so that scene loads keep it.
void DontDestroyOnLoad(GameObject& object);
// Copies `original` and its subtree under `parent` (or as a root) at a world pose.
Ref<GameObject> Instantiate(const GameObject& original, Transform* parent, const Vector3& position,
                            const Quaternion& rotation);
Ref<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
