#pragma once
#include <vector>

#include "engine/core/component.h"

class DraggableTarget;

// The dancer's orbs, for components on the same object.
class OrbsListIterator : public engine::Component {
public:
    std::vector<engine::Ref<DraggableTarget>> OrbsList;
};
