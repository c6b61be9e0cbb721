#pragma once
// Cascades over an object's subtree: creation/enable and disable callbacks when activity
// in the hierarchy changes, destruction, and moving between scenes.

namespace engine {

class GameObject;
class Scene;

struct HierarchyActivation {
    // Creation and enable callbacks for the subtree's objects that are now active.
    static void Activate(GameObject& object);
    static void Deactivate(GameObject& object);
    // Callbacks run now; the memory goes at the end of the frame.
    static void DestroyNow(GameObject& object);
    static void MoveToScene(GameObject& root, Scene& scene);

    // While one lives, new components wait for an explicit Activate (copies, loaders).
    struct Suspension {
        Suspension();
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;
    };
    static bool suspended();
};

}  // namespace engine
