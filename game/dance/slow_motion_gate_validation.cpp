/*
 * Finds slow-motion gates that can never take effect in a built scene. One pass over the objects
 * collects the gates and notes whether the scene has a controller and a player body; a second pass
 * judges each gate against these facts. The passes stay apart because a controller or body may
 * come later in the object list than the gate that needs it. A scene without gates yields no
 * problems, whatever else it lacks.
 */
#include "game/dance/slow_motion_gate_validation.h"

#include <string>

#include "engine/content/content_project.h"
#include "engine/content/scene_pointers.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "runtime/slow_motion/slow_motion.h"
#include "runtime/slow_motion/slow_motion_in_zone.h"

using Vantrel::Runtime::SlowMotion::SlowMotionInZone;

BuiltSceneCheck SlowMotionGateCheck(std::vector<engine::content::ContentProblem>& problems) {
    return [&problems](const engine::content::BuildListEntry& scene,
                       const engine::content::ScenePointers& pointers, const engine::Scene& built) {
        std::vector<const engine::GameObject*> gates;
        bool hasController = false;
        bool hasPlayerBody = false;
        for (const engine::GameObject* object : built.objects()) {
            if (object->GetComponent<SlowMotionInZone>()) gates.push_back(object);
            if (object->GetComponent<Vantrel::Runtime::SlowMotion::SlowMotion>()) hasController = true;
            // Layer and collider must be on the same object; a collider on a child in another
            // layer does not count.
            if (object->layer() == SlowMotionInZone::PlayerLayer && object->GetComponent<engine::Collider>())
                hasPlayerBody = true;
        }
        for (const engine::GameObject* gate : gates) {
            const std::string pointer = pointers.OfComponent(*gate, "SlowMotionInZone");
            // The three tests below are independent, so a gate lacking everything gets three
            // problems, all with the same pointer.
            const auto report = [&](const std::string& problem) {
                problems.push_back({scene.file, pointer, "slow-motion gate " + gate->name + " " + problem});
            };
            bool hasTrigger = false;
            // A gate may carry several colliders, solid ones included; one trigger among them is
            // enough.
            for (const auto& collider : gate->GetComponents<engine::Collider>())
                if (collider->isTrigger) hasTrigger = true;
            if (!hasTrigger)
                report(
                    "has no trigger collider of its own, so nothing can enter it and it never slows the "
                    "game");
            if (!hasPlayerBody)
                report("waits for the player's body, but nothing in scene '" + scene.name +
                       "' is a collider on layer " + std::to_string(SlowMotionInZone::PlayerLayer) +
                       ", so it never slows the game (give the dancer's hips a collider on that layer)");
            if (!hasController)
                report("has no SlowMotion controller in scene '" + scene.name +
                       "' to turn its message into a time scale, so it never slows the game");
        }
    };
}
