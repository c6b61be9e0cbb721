#pragma once
// Turning every component of one type on an object and its children on or off at once, as a
// sublevel's stage, colliders or shadow dancer come and go.
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

// The list is kept between calls for its storage, one per component type (taken out while in
// use, so a nested call makes its own).
template <class T>
void SetEnabledInChildren(engine::GameObject& object, bool enabled) {
    thread_local std::vector<engine::Ref<T>> kept;
    auto components = std::move(kept);
    object.GetComponentsInChildren(components);
    for (auto& component : components) component->SetEnabled(enabled);
    components.clear();
    kept = std::move(components);
}
