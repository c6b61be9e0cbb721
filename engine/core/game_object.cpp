/*
 * Builds scene objects, keeps their activity state and component list, and copies whole subtrees.
 * The scene owns every object that Create makes, and callers get Ref handles. Activity is cached
 * in chainActive_: a change of flag refreshes the cache downwards first, and only then does
 * SetActive hand the subtree to HierarchyActivation for callbacks. Instantiate works in phases
 * under a Suspension: it copies the tree, sets the root's pose, remaps references, and activates
 * the result once the suspension has ended.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/component_lifecycle.h"
#include "engine/core/component_types.h"
#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(std::string objectName, Scene* owningScene)
    : name(std::move(objectName)), scene_(owningScene) {
    // The Transform goes in directly because Attach refuses one. Its raw pointer is taken before
    // the move and stays valid, since components_ holds the component by pointer.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Create(std::string name, Transform* parent) {
    // A parent is checked as a handle would be: joining a destroyed hierarchy would leave
    // the new object pointing at memory freed at the end of the frame.
    if (parent && !parent->alive()) ThrowMissingReference("Transform", true);
    Engine& engine = Engine::Current();
    // The parent's object must have a scene, since the pointer is dereferenced without a test.
    Scene& scene = parent ? *parent->gameObject().scene() : engine.sceneForNewObjects();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), &scene));
    GameObject& object = scene.Adopt(std::move(owned));
    if (parent) object.transform().SetParent(parent, false);
    return Ref<GameObject>(object);
}

Ref<GameObject> GameObject::Find(std::string_view wanted) {
    // The active scene is searched before the persistent one, so it wins when both hold an active
    // object with this name.
    Engine& engine = Engine::Current();
    // The scene's own list, not a copy of it: spawners look objects up by name per spawn.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (const auto& g : scene->objects_)
            if (g && g->activeInHierarchy() && g->name == wanted) return Ref<GameObject>(g.get());
    return {};
}

namespace {
// Engine contexts may run on several threads; a change seen late only costs a second look.
std::atomic<std::uint64_t> gameObjectLayerChanges{0};
}  // namespace

std::uint64_t GameObject::layerChanges() {
    return gameObjectLayerChanges.load(std::memory_order_relaxed);
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31)
        throw std::out_of_range("layer " + std::to_string(value) + " is outside 0..31");
    // Setting the same layer again leaves the counter alone, so systems that cache layers do not
    // look again for nothing.
    if (value == layer_) return;
    layer_ = value;
    gameObjectLayerChanges.fetch_add(1, std::memory_order_relaxed);
}

// Reads only the direct parent's cached flag, so that flag must be up to date first; the recursion
// therefore runs from parent to child.
void GameObject::RefreshChainActive() {
    const GameObject* parent = parentObject();
    const bool now = activeSelf_ && (!parent || parent->chainActive_);
    // An unchanged result ends the walk, because descendants depend on this flag alone. If Root is
    // switched on while Child is off itself, Child stays false and nothing below it is visited.
    if (now == chainActive_) return;
    chainActive_ = now;
    for (Transform* child : transform_->children()) child->gameObject().RefreshChainActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // The old state has to be read before the flag changes. Under an inactive parent both readings
    // are false, so only activeSelf_ changes and no callbacks run.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshChainActive();
    const bool now = activeInHierarchy();
    // In a scene that is not loaded just the flags change; no callbacks run from here.
    if (was != now && scene_ && scene_->isLoaded()) {
        if (now)
            HierarchyActivation::Activate(*this);
        else
            HierarchyActivation::Deactivate(*this);
    }
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

std::string GameObject::path() const {
    std::string p = name;
    // Each ancestor is put in front: "Gun" becomes "Hand/Gun", then "Player/Hand/Gun".
    for (const GameObject* g = parentObject(); g; g = g->parentObject()) p = g->name + "/" + p;
    return p;
}

std::string GameObject::DescribeForLog() const {
    return "'" + path() + "'";
}

// Both checks come before the component joins the list, so a throw leaves the object unchanged and
// the unique_ptr parameter frees the component.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    if (destroyed_)
        throw MissingReferenceError("cannot add a component to the destroyed object " + DescribeForLog());
    if (dynamic_cast<Transform*>(component.get()))
        throw std::logic_error("an object has exactly one Transform; " + DescribeForLog() +
                               " has it already");
    Component& c = *component;
    c.owner_ = this;
    // Numbers only rise and are not handed out again, so a later component gets a higher index
    // than those added before it.
    c.walkIndex_ = nextWalkIndex_++;
    components_.push_back(std::move(component));
    // The component is already listed and has its owner, so its callbacks can reach the object. If
    // a condition fails here, it waits for a later HierarchyActivation::Activate, such as the one
    // from SetActive(true) or at the end of Instantiate.
    if (scene_ && scene_->isLoaded() && activeInHierarchy() && !HierarchyActivation::suspended())
        ComponentLifecycle::Activate(c);
    return c;
}

std::vector<Ref<Component>> GameObject::components() const {
    std::vector<Ref<Component>> out;
    CollectComponents(out);
    return out;
}

void GameObject::CollectComponents(std::vector<Ref<Component>>& out) const {
    out.clear();
    out.reserve(components_.size());
    for (auto& c : components_)
        if (c && !c->destroyed_) out.emplace_back(c.get());
}

GameObject::DestroyCallbackId GameObject::AddDestroyCallback(std::function<void()> callback) {
    // The first id is 1, so 0 is not given to the first callback or those that follow it.
    const DestroyCallbackId id = ++nextCallbackId_;
    destroyCallbacks_.emplace_back(id, std::move(callback));
    return id;
}

void GameObject::RemoveDestroyCallback(DestroyCallbackId id) {
    // While the callbacks run, the list is being walked: only blank the entry then.
    if (destroyPending_) {
        // DestroyNow tests each entry before calling it, so a blanked one is passed over and the
        // other indices stay put.
        for (auto& [cid, cb] : destroyCallbacks_)
            if (cid == id) cb = nullptr;
        return;
    }
    std::erase_if(destroyCallbacks_, [id](const auto& entry) { return entry.first == id; });
}

bool GameObject::VisitSubtree(bool includeInactive,
                              const std::function<bool(const GameObject&)>& visit) const {
    // True means "carry on", so a skipped subtree does not stop the walk among its siblings.
    if (destroyed_ || (!includeInactive && !activeInHierarchy())) return true;
    if (!visit(*this)) return false;
    // The visitor must not add or remove children, because this loop iterates over the list
    // itself.
    for (Transform* child : transform_->children())
        if (!child->gameObject().VisitSubtree(includeInactive, visit)) return false;
    return true;
}

// ---- destroy, keep, copy ----

void Destroy(GameObject& object, float delaySeconds) {
    Engine::Current().ScheduleDestroy(object, delaySeconds);
}

void Destroy(Component& component, float delaySeconds) {
    // transform_ is a raw pointer that is dereferenced without a null test, so the Transform has
    // to live as long as its object.
    if (dynamic_cast<Transform*>(&component))
        throw std::logic_error("a Transform cannot be destroyed on its own; destroy its object");
    Engine::Current().ScheduleDestroy(component, delaySeconds);
}

void Destroy(const Ref<GameObject>& object, float delaySeconds) {
    if (object) Destroy(*object, delaySeconds);
}

void DestroyImmediate(GameObject& object) {
    HierarchyActivation::DestroyNow(object);
}

void DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    // MoveToScene only goes downwards, so starting at a child would leave its ancestors behind in
    // the old scene.
    if (root->parentObject()) {
        Log::Warning("keeping {} across scene loads keeps its whole root object", object.DescribeForLog());
        root = &object.transform().root().gameObject();
    }
    HierarchyActivation::MoveToScene(*root, Engine::Current().persistentScene());
}

namespace {

GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map, bool isRoot) {
    Ref<GameObject> copyRef = GameObject::Create(isRoot ? original.name + "(Clone)" : original.name, parent);
    GameObject& copy = *copyRef;
    // Originals are the keys and copies the values; components join below, so RemapReferences can
    // swap a pointer into the old tree for its counterpart.
    map.copies[&original] = &copy;
    map.copies[&original.transform()] = &copy.transform();
    copy.SetLayer(original.layer());
    // Done while the copy has just its Transform, so no cloned component sees this deactivation.
    if (!original.activeSelf()) copy.SetActive(false);
    Transform& t = copy.transform();
    // Local values keep the children's layout. For the root, Instantiate then overwrites position
    // and rotation, but the local scale stays.
    t.SetLocalPosition(original.transform().localPosition());
    t.SetLocalRotation(original.transform().localRotation());
    t.SetLocalScale(original.transform().localScale());
    for (const Ref<Component>& component : original.components()) {
        Component* c = component.TryGet();
        // The copy got its own Transform from its constructor, so the original's is not cloned.
        if (!c || dynamic_cast<Transform*>(c)) continue;
        std::unique_ptr<Component> cloned;
        // A clone that throws is logged and left out of both the copy and the map; the remaining
        // components are still copied.
        if (!Guarded(c, "Instantiate", [&] { cloned = c->CloneComponent(); })) continue;
        Component& added = copy.AddComponentInstance(std::move(cloned));
        map.copies[c] = &added;
    }
    for (Transform* child : original.transform().children()) CopyTree(child->gameObject(), &t, map, false);
    return copy;
}

}  // namespace

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent, const Vector3& position,
                            const Quaternion& rotation) {
    if (!original.alive()) throw MissingReferenceError("cannot copy a destroyed object");
    CloneMap map;
    GameObject* root = nullptr;
    {
        // Without this, Attach would activate each clone at once, before the pose is set and while
        // its references may still point into the original.
        HierarchyActivation::Suspension hold;
        root = &CopyTree(original, parent, map, true);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
        // Remapping waits for the whole tree, since a component may refer to a branch that is
        // copied later. The cast passes over the GameObject entries.
        for (auto& [from, to] : map.copies)
            if (auto* c = dynamic_cast<Component*>(to))
                Guarded(c, "Instantiate", [&] { c->RemapReferences(map); });
    }
    // The suspension is over by now, so components that these callbacks add are activated straight
    // away.
    if (root->scene() && root->scene()->isLoaded() && root->activeInHierarchy())
        HierarchyActivation::Activate(*root);
    return Ref<GameObject>(root);
}

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent) {
    // Passes the original's world pose, so the copy appears in the same place even under a
    // different parent.
    return Instantiate(original, parent, original.transform().position(), original.transform().rotation());
}

}  // namespace engine
