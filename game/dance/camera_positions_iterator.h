#pragma once
// Moves on to the next camera position every time any listed orb is released, cycling; the
// active position is the only one whose object is active.
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

class DraggableTarget;
class OrbsListIterator;

class CameraPositionsIterator : public engine::Component {
public:
    std::vector<engine::Ref<engine::VirtualCamera>> cameraPositionsList;

    int CurrentActiveCameraPositionIndex() const { return _currentActiveCameraPositionIndex; }
    // Values at or past the end of the list are stored as 0.
    void SetCurrentActiveCameraPositionIndex(int value);

    void SetActiveCameraPositionAtIndex(int value);
    void MoveToNextCameraPosition(DraggableTarget& draggableTarget);
    // Removes the release handlers early; they also end when this component is destroyed.
    void Dispose();

protected:
    void Awake() override;
    void Start() override;

private:
    int _currentActiveCameraPositionIndex = 0;
    engine::Ref<OrbsListIterator> _orbsList;  // its list is shared, not copied
    std::vector<std::pair<engine::Ref<DraggableTarget>, engine::EventHandlerId>> handlers_;
};
