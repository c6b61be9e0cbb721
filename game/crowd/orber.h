#pragma once
// Keeps a UI element on the line from the camera to an orb, at a fixed fraction of the way
// measured at start, scaled with the orb.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

class Orber : public engine::Component {
public:
    engine::Ref<engine::Transform> _uglyMainOrb;
    // Computed at start: (element to camera) / (element to orb).
    float distanceCoef = 0;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::RectTransform> _currentRectTransform;
    engine::Ref<engine::Transform> _mainCameraTransform;
};
