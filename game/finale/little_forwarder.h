#pragma once
// Slides its object to where the dancer stands at start, once, at a constant speed.
#include "engine/core/component.h"
#include "engine/core/transform.h"

class LittleForwarder : public engine::Component {
public:
    engine::Ref<engine::Transform> fatGuy;
    float duration = 1.f;

protected:
    void Start() override;
};
