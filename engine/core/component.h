#pragma once
// A Component lives on a GameObject and receives the lifecycle callbacks of the frame loop.
// Callbacks always run inside the engine's guard: an exception ends that one step only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Engine;
struct CloneMap;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const {
        if (!owner_) ThrowNotAttached();
        return *owner_;
    }
    Transform& transform() const;
    bool attached() const { return owner_ != nullptr; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy, with its enable callback delivered.
    bool isActiveAndEnabled() const { return enabledCallbackDelivered_; }
    bool started() const { return started_; }

    std::string DescribeForLog() const override;
    // Name under which the content registry and dumps know this type.
    std::string typeName() const;

    template <typename T>
    Ref<T> GetComponent() const;
    template <typename T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<Ref<T>> GetComponents() const;
    template <typename T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;

    // Copy for Instantiate. The default copies through the component type registry;
    // types that are not registered cannot be copied and say so.
    virtual std::unique_ptr<Component> CloneComponent() const;
    // After an Instantiate, points references into the copied tree at the copies.
    virtual void RemapReferences(const CloneMap& map);

    // Transform has no enabled flag of its own.
    virtual bool hasEnabledFlag() const { return true; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    // The per-frame hooks. Private, so an override cannot call these empty bodies: reaching
    // one tells the engine that the type has no such hook, and the frame stops visiting it.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();

    friend class GameObject;
    friend class Engine;
    friend struct ComponentLifecycle;
    [[noreturn]] void ThrowNotAttached() const;
    GameObject* owner_ = nullptr;
    std::uint32_t walkIndex_ = 0;   // order among its object's components (the frame's walk)
    std::uint8_t listedHooks_ = 0;  // the per-frame callback lists it is in
    std::uint8_t unusedHooks_ = 0;  // hooks its type turned out not to have
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCallbackDelivered_ = false;
    bool destroyed_ = false;
};

}  // namespace engine

// The GetComponent templates above are defined with GameObject; including it here means no
// file can declare-but-not-define them (which links in some builds and not in others).
#include "engine/core/game_object.h"
