/*
 * Holds a scene's objects in numbered slots and passes their ownership in and out. Adopt appends
 * an object and notes its slot in it; Release uses that note to take the object out and leaves a
 * null behind, so the other slots keep their numbers until Compact closes the gaps. The queries
 * skip empty slots and objects marked destroyed, so they can be called between a Release and the
 * next Compact.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/transform.h"

namespace engine {

Scene::Scene(std::string sceneName, int index) : name_(std::move(sceneName)), buildIndex_(index) {}

// Defined here because destroying the unique_ptrs needs the complete GameObject, which the header
// only declares.
Scene::~Scene() = default;

namespace {
// Shared by every context: only the order matters, and a number is never given twice.
std::atomic<std::uint64_t> sceneNextCreationNumber{1};
}  // namespace

std::uint64_t Scene::NextCreationNumber() {
    return sceneNextCreationNumber.load(std::memory_order_relaxed);
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->creationNumber_ = sceneNextCreationNumber.fetch_add(1, std::memory_order_relaxed);
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const std::size_t slot = object.sceneSlot_;
    // An object that is not in the slot it names, such as one held by another scene, gives null
    // and changes nothing here.
    if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
    ++emptySlots_;
    return std::move(objects_[slot]);
}

void Scene::Compact() {
    if (emptySlots_ == 0) return;
    emptySlots_ = 0;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    // Erasing keeps the order but shifts later objects down: from {A, null, C}, C moves from slot
    // 2 to 1. Without the new number, Release would no longer find it.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> out;
    for (auto& o : objects_)
        if (o && !o->destroyed_ && !o->parentObject()) out.emplace_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (o && !o->destroyed_) out.push_back(o.get());
    return out;
}

std::size_t Scene::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o && !o->destroyed_; }));
}

}  // namespace engine
