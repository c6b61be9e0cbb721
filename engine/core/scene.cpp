#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/transform.h"

namespace engine {

Scene::Scene(std::string sceneName, int index) : name_(std::move(sceneName)), buildIndex_(index) {}

Scene::~Scene() = default;

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    for (auto& slot : objects_)
        if (slot.get() == &object) {
            std::unique_ptr<GameObject> out = std::move(slot);
            return out;
        }
    return nullptr;
}

void Scene::Compact() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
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
