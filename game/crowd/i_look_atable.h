#pragma once
// What the look-at detector tells the object it finds. The detector calls enter and then
// exit in every physics step with a hit, and exit alone in every later step without one,
// so implementers keep a highlight while looked at and drop it one cool-down after.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class ILookAtable {
public:
    virtual void LookAtEnterReact() = 0;
    virtual void LookAtExitReact() = 0;

protected:
    ~ILookAtable() = default;
};

// A checked handle to a component that implements ILookAtable: it tests false once the
// component is destroyed, and using it then is a MissingReferenceError, as with engine::Ref.
class LookAtableRef {
public:
    LookAtableRef() = default;

    // The first component of `object` that implements ILookAtable, or an empty handle.
    static LookAtableRef FirstOn(const engine::GameObject& object) {
        // In place, without a list: the look-at detector asks every physics step.
        LookAtableRef found;
        object.ForEachComponent<engine::Component>([&](engine::Component& component) {
            if (found) return;
            if (auto* target = dynamic_cast<ILookAtable*>(&component))
                found = LookAtableRef(engine::Ref<engine::Component>(component), target);
        });
        return found;
    }

    explicit operator bool() const { return static_cast<bool>(component_); }
    ILookAtable* operator->() const {
        component_.get();  // throws for a dead or empty handle
        return target_;
    }
    ILookAtable& operator*() const { return *operator->(); }
    const engine::Ref<engine::Component>& component() const { return component_; }

    friend bool operator==(const LookAtableRef& a, const LookAtableRef& b) { return a.target_ == b.target_; }

private:
    LookAtableRef(engine::Ref<engine::Component> component, ILookAtable* target)
        : component_(std::move(component)), target_(target) {}

    engine::Ref<engine::Component> component_;
    ILookAtable* target_ = nullptr;
};
