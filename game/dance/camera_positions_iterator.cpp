/*
 * An orb's release reaches MoveToNextCameraPosition, which advances the stored index and switches
 * the active object. Awake must find the orb list before Start subscribes to its orbs, and the ids
 * kept there let Dispose remove the handlers.
 */
#include "game/dance/camera_positions_iterator.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "game/dance/draggable_target.h"
#include "game/dance/orbs_list_iterator.h"

void CameraPositionsIterator::SetCurrentActiveCameraPositionIndex(int value) {
    // With three positions, 3 is stored as 0, which makes the stepping cycle; negative values are
    // stored unchanged.
    _currentActiveCameraPositionIndex = value < static_cast<int>(cameraPositionsList.size()) ? value : 0;
}

void CameraPositionsIterator::Awake() {
    _orbsList = GetComponent<OrbsListIterator>();
}

void CameraPositionsIterator::Start() {
    SetActiveCameraPositionAtIndex(0);
    for (auto& orb : _orbsList->OrbsList)
        handlers_.emplace_back(
            orb, orb->OnOrbReleased.Add(*this, [this](DraggableTarget& o) { MoveToNextCameraPosition(o); }));
}

void CameraPositionsIterator::SetActiveCameraPositionAtIndex(int value) {
    SetCurrentActiveCameraPositionIndex(value);
    for (auto& camera : cameraPositionsList) camera->gameObject().SetActive(false);
    // The argument is tested, not the wrapped index, so 3 of 3 throws, as does 0 on an empty list.
    if (value < 0 || value >= static_cast<int>(cameraPositionsList.size()))
        throw std::out_of_range("camera position " + std::to_string(value) + " of " +
                                std::to_string(cameraPositionsList.size()));
    cameraPositionsList[static_cast<std::size_t>(value)]->gameObject().SetActive(true);
}

void CameraPositionsIterator::MoveToNextCameraPosition(DraggableTarget&) {
    SetCurrentActiveCameraPositionIndex(CurrentActiveCameraPositionIndex() + 1);
    // Reading the index back picks up the wrapped value.
    SetActiveCameraPositionAtIndex(CurrentActiveCameraPositionIndex());
}

void CameraPositionsIterator::Dispose() {
    for (auto& [orb, id] : handlers_)
        if (orb) orb->OnOrbReleased.Remove(id);
    handlers_.clear();
}
