/*
 * Remembers the spawn point's position in Start and returns the object there each time
 * onReachSilhouette is raised; moving the spawn point afterwards changes nothing.
 */
#include "game/crowd/copy_and_obstacles_spawner.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "game/crowd/fat_guy_copy_destroyer.h"

void CopyAndObstaclesSpawner::Start() {
    copyFatGuySpawnerPosition = copyFatGuySpawner->position();
    _destroyer = GetComponent<FatGuyCopyDestroyer>();
    if (!_destroyer)
        throw engine::MissingReferenceError("CopyAndObstaclesSpawner needs a FatGuyCopyDestroyer beside it");
    _reloadHandler = _destroyer->onReachSilhouette.Add(*this, [this] { ReloadLevel(); });
}

void CopyAndObstaclesSpawner::ReloadLevel() {
    transform().SetPosition(copyFatGuySpawnerPosition);
}

void CopyAndObstaclesSpawner::Dispose() {
    // The reference is still empty if Start has not run, hence the test.
    if (_destroyer) _destroyer->onReachSilhouette.Remove(_reloadHandler);
}
