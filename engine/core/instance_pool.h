#pragma once
// Copies of a template made ahead, while a scene loads, and handed out when the game would
// Instantiate one. A held copy waits in the asset scene, where nothing creates, walks, draws
// or lists it; taking it moves it into the active scene as a new object would arrive (a new
// creation number, the end of the scene's object list), then places and activates it as
// Instantiate does. So a taken copy plays as a fresh one, without copying the tree then.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

class InstancePool {
public:
    InstancePool() = default;
    InstancePool(const InstancePool&) = delete;
    InstancePool& operator=(const InstancePool&) = delete;

    // Makes copies of `original` until `count` are held.
    void Fill(const GameObject& original, int count);
    // A held copy (the first made first), or a new Instantiate once none is left.
    Ref<GameObject> Take(const GameObject& original, const Vector3& position, const Quaternion& rotation);
    // Destroys the copies still held (their owner going away). Copies left held are
    // destroyed with the asset scene.
    void Clear();
    int held() const { return static_cast<int>(held_.size() - next_); }

private:
    std::vector<Ref<GameObject>> held_;  // in the order they are taken
    std::size_t next_ = 0;
};

}  // namespace engine
