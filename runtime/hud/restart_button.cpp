/*
 * Loads the scene with index 0 whenever RestartLevel is called.
 */
#include "runtime/hud/restart_button.h"

#include "engine/core/scene_manager.h"

void RestartButton::RestartLevel() {
    engine::SceneManager::LoadScene(0);
}
