#include "app/game_scenes.h"

#include "engine/core/game_object.h"

namespace app {

std::vector<engine::SceneEntry> GameBuildList() {
    // The boot scene holds the game's services once they exist; for now it is the stage
    // the engine starts in.
    return {{"Boot", [](engine::Scene&) { engine::GameObject::Create("Boot"); }}};
}

}  // namespace app
