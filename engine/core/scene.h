#pragma once
// A loaded scene owns its objects. Objects are kept in creation order; the hierarchy lives
// in their transforms.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Engine;

class Scene {
public:
    Scene(std::string sceneName, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // True once its objects have had their creation callbacks.
    bool isLoaded() const { return loaded_; }

    std::vector<Ref<GameObject>> GetRootGameObjects() const;
    // Every live object in creation order (children included).
    std::vector<GameObject*> objects() const;
    std::size_t objectCount() const;
    // The creation number the next adopted object gets.
    static std::uint64_t NextCreationNumber();

private:
    friend class GameObject;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject&);
    friend struct HierarchyActivation;
    friend struct ComponentLifecycle;
    // Adopting gives the object the next creation number, the frame's walk order.
    GameObject& Adopt(std::unique_ptr<GameObject> object);
    // O(1): the object knows its slot; the slot stays empty until Compact.
    std::unique_ptr<GameObject> Release(GameObject& object);
    void Compact();

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    Engine* engine_ = nullptr;  // the context that walks this scene; none for scratch scenes
    std::size_t emptySlots_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
