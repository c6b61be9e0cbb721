/*
 * Holds the parts of Component that need the lifecycle code or the type registry. Enabling goes
 * through ComponentLifecycle, while names, copies and reference remapping look up the component's
 * dynamic type in ComponentTypes.
 */
#include "engine/core/component.h"

#include <stdexcept>

#include "engine/core/component_lifecycle.h"
#include "engine/core/component_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

Component::~Component() = default;

// An override replaces this body, so the first frame call to reach it marks the hook as unused for
// this component and its type.
void Component::Update() {
    ComponentLifecycle::NoteHookUnused(*this, LifecycleHook::Update);
}
void Component::FixedUpdate() {
    ComponentLifecycle::NoteHookUnused(*this, LifecycleHook::FixedUpdate);
}
void Component::LateUpdate() {
    ComponentLifecycle::NoteHookUnused(*this, LifecycleHook::LateUpdate);
}

void Component::ThrowNotAttached() const {
    throw MissingReferenceError("the " + typeName() + " is not attached to an object");
}

void Component::SetEnabled(bool value) {
    if (!hasEnabledFlag() || enabled_ == value) return;
    // Stored before the calls below because Activate reads it. Before Awake just the flag changes,
    // and Activate picks it up later.
    enabled_ = value;
    if (!owner_ || destroyed_ || !awoken_) return;
    if (value && owner_->activeInHierarchy())
        ComponentLifecycle::Activate(*this);
    else if (!value)
        ComponentLifecycle::Deactivate(*this);
}

std::string Component::typeName() const {
    if (const auto* info = ComponentTypes::Find(typeid(*this))) return info->name;
    return ShortTypeName(typeid(*this));
}

std::string Component::DescribeForLog() const {
    return (owner_ ? "'" + owner_->path() + "'" : std::string("(detached)")) + " (" + typeName() + ")";
}

std::unique_ptr<Component> Component::CloneComponent() const {
    const auto* info = ComponentTypes::Find(typeid(*this));
    if (!info || !info->clone)
        throw std::logic_error("component type " + typeName() + " cannot be copied: it is not registered");
    return info->clone(*this);
}

// An unregistered type keeps its references as they are.
void Component::RemapReferences(const CloneMap& map) {
    if (const auto* info = ComponentTypes::Find(typeid(*this)))
        for (auto& remap : info->remappers) remap(*this, map);
}

}  // namespace engine
