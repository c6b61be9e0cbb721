#pragma once
// Sends its object back to where a spawn point stood at start, once the sibling
// FatGuyCopyDestroyer reports the object reached a copy dancer.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

class FatGuyCopyDestroyer;

class CopyAndObstaclesSpawner : public engine::Component {
public:
    engine::Ref<engine::Transform> copyFatGuySpawner;
    engine::Vector3 copyFatGuySpawnerPosition{0, 0, 0};
    // Set in content; nothing reads them.
    engine::Ref<engine::Transform> obstaclesSpawner;
    engine::Ref<engine::GameObject> copyFatGuyTemplate;
    engine::Ref<engine::GameObject> obstacleTemplate;

    // Moves this object to the stored point (world space); loads nothing.
    void ReloadLevel();
    // Takes ReloadLevel off the sibling destroyer's event.
    void Dispose();

protected:
    void Start() override;

private:
    engine::Ref<FatGuyCopyDestroyer> _destroyer;
    engine::EventHandlerId _reloadHandler{};
};
