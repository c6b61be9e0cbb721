/*
 * Runs the frame loop and owns the scenes, the callback lists and the deferred work. Step takes
 * one frame through a fixed order, from time and input to destroys and scene loads. Components
 * enter the start queue when they are enabled and the per-frame lists when they start; both hold
 * raw pointers with a WalkKey for their order. Destroyed objects therefore wait in the graveyard
 * until dead entries are dropped. A load requested inside a frame waits for its end, an
 * asynchronous one for the start of a later frame.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/component_lifecycle.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
// Live contexts in creation order; the newest is current. A list rather than a saved
// "previous" pointer, so contexts can end in any order without leaving a freed one current.
// (Constant-initialised, so no static-order question.)
std::vector<Engine*> liveEngineContexts;
}  // namespace

Engine::Engine()
    : activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      assetScene_(std::make_unique<Scene>("Assets", -1)) {
    activeScene_->loaded_ = true;
    persistentScene_->loaded_ = true;
    for (Scene* scene : {activeScene_.get(), persistentScene_.get(), assetScene_.get()})
        scene->engine_ = this;
    liveEngineContexts.push_back(this);
    Log::ResetCounts();
}

Engine::~Engine() {
    // This context is current while its own objects are torn down, even if a newer one
    // exists: their destroy callbacks reach the engine through the static accessors.
    std::erase(liveEngineContexts, this);
    liveEngineContexts.push_back(this);
    // Destroy callbacks still run at shutdown, so subscriptions and tasks end cleanly
    // while every system they might touch still exists.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get(), assetScene_.get()})
        for (auto& root : scene->GetRootGameObjects())
            if (root) HierarchyActivation::DestroyNow(*root);
    // Objects are freed before the systems, so their destructors still find them.
    graveyard_.clear();
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) systems_.erase(*it);
    std::erase(liveEngineContexts, this);
}

Engine& Engine::Current() {
    if (liveEngineContexts.empty()) throw std::logic_error("no engine context exists");
    return *liveEngineContexts.back();
}

bool Engine::HasCurrent() {
    return !liveEngineContexts.empty();
}

// ---------------- frame loop ----------------

void Engine::Step(double unscaledDeltaSeconds) {
    if (inFrame_) throw std::logic_error("Engine::Step called from inside a frame");
    // Written as a negated comparison so that NaN is refused too.
    if (!(unscaledDeltaSeconds >= 0) || !std::isfinite(unscaledDeltaSeconds))
        throw std::invalid_argument("frame time must be a non-negative number");
    inFrame_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inFrame_};

    // 1. time
    const double dt = std::min(unscaledDeltaSeconds, static_cast<double>(time_.maximumDeltaTime));
    // The clamped time feeds both clocks: with a maximum of 0.1, a 0.5 s frame at timeScale 2
    // advances unscaledTime by 0.1 and time by 0.2.
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    // Counted before the asynchronous load is looked at, so a request made between two frames is
    // ready in the next one.
    time_.frameCount += 1;
    // 2. asynchronous scene load
    ActivatePendingAsyncLoad();
    // 3. input
    input_.Sample();
    // 4. fixed steps
    FixedSteps();
    // 5. start
    StartComponents();
    // 6. update
    UpdateComponents(updateList_, LifecycleHook::Update, &ComponentLifecycle::Update);
    RunPhase(FramePhase::Timers);
    // 7. tasks, 8. tweens
    RunPhase(FramePhase::Tasks);
    RunPhase(FramePhase::Tweens);
    // 9. animators, after-animation callbacks, IK
    RunPhase(FramePhase::Animators);
    UpdateComponents(lateUpdateList_, LifecycleHook::LateUpdate, &ComponentLifecycle::LateUpdate);
    RunPhase(FramePhase::AfterAnimation);
    // 10. camera brain, 11. render
    RunPhase(FramePhase::CameraBrain);
    RunPhase(FramePhase::Render);
    // 12. deferred destroys, then an immediate scene load asked for during the frame
    RunDeferredDestroys();
    if (pendingImmediateLoad_) {
        // Copied and cleared first, so a load requested while this scene is built stays pending
        // until the end of the next frame.
        const int index = *pendingImmediateLoad_;
        pendingImmediateLoad_.reset();
        LoadSceneNow(index);
    }
    activeScene_->Compact();
    persistentScene_->Compact();
    // Reads flags in destroyed components, so it has to run before the graveyard frees them.
    DropDeadWalkEntries();
    graveyard_.clear();
}

void Engine::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::StepSeconds(double seconds, double dt) {
    // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1, and without
    // it StepSeconds(1, 0.1) from zero would take an eleventh.
    const double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) Step(dt);
}

Engine::HookId Engine::AddPhaseHook(FramePhase phase, PhaseHook hook) {
    const HookId id = ++nextHookId_;
    hooks_[static_cast<std::size_t>(phase)].push_back({id, std::move(hook), true});
    return id;
}

// Only marks the hook, since the call may come from inside RunPhase's walk; RunPhase erases it
// once a walk of that phase is over.
void Engine::RemovePhaseHook(HookId id) {
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h.id == id) h.live = false;
}

void Engine::RunPhase(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    // Hooks added during the walk lie past this count and first run in the phase's next walk.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (list[i].live) {
            PhaseHook& fn = list[i].fn;
            Guarded("the engine", "frame phase", [&] { fn(); });
        }
    std::erase_if(list, [](const Hook& h) { return !h.live; });
}

void Engine::FixedSteps() {
    // Scaled time collects here: with a step of 0.02, a 0.05 s frame runs two steps and leaves
    // 0.01, so the next such frame runs three.
    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    while (step > 0 && time_.fixedAccumulator + 1e-9 >= step) {
        // At the limit the whole remainder is dropped, so a slow frame does not pass its backlog
        // on to the next.
        if (steps == time_.maximumFixedStepsPerFrame) {
            // Below the accumulator's resolution a subtraction may not shrink it at all.
            if (time_.droppedFixedTime == 0)
                Log::Warning("fixed steps fell behind the frame (step {} s); the rest of the time is dropped",
                             step);
            time_.droppedFixedTime += time_.fixedAccumulator;
            time_.fixedAccumulator = 0;
            break;
        }
        ++steps;
        time_.fixedAccumulator -= step;
        time_.inFixedStep = true;
        UpdateComponents(fixedUpdateList_, LifecycleHook::FixedUpdate, &ComponentLifecycle::FixedUpdate);
        RunPhase(FramePhase::PhysicsStep);
        time_.inFixedStep = false;
    }
}

void Engine::StartComponents() {
    // Must come before the swap: rekeying covers startPending_ but not startWalk_.
    RekeyWalksIfStale();
    // The walk reaches, in walk order, every component that awaited its start when the walk
    // began, and those that come to await it during the walk on objects that existed then
    // and lie ahead of it (the frame used to visit each object's components in turn).
    startWalk_.swap(startPending_);
    // Reversed, because the heap functions keep the largest element on top and the walk wants the
    // smallest key.
    const auto later = [](const WalkEntry& a, const WalkEntry& b) { return b.key < a.key; };
    std::make_heap(startWalk_.begin(), startWalk_.end(), later);
    // Objects made during the walk get this number or a higher one, which makes their components
    // wait for the next walk.
    startSnapshot_ = Scene::NextCreationNumber();
    starting_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{starting_};
    while (!startWalk_.empty()) {
        std::pop_heap(startWalk_.begin(), startWalk_.end(), later);
        const WalkEntry e = startWalk_.back();
        startWalk_.pop_back();
        startCursor_ = e.key;
        // A component switched off and on again before its start can have two entries; started_
        // makes the second one a no-op.
        Component& c = *e.component;
        // Not enabled now: it joins again when it is enabled.
        if (!e.key.walked() || c.started_ || c.destroyed_ || !c.isActiveAndEnabled() ||
            !c.owner_->activeInHierarchy())
            continue;
        ComponentLifecycle::Start(c);
    }
}

void Engine::UpdateComponents(CallbackList& list, LifecycleHook hook, void (*call)(Component&)) {
    RekeyWalksIfStale();
    const std::uint8_t bit = HookBit(hook);
    list.ForEach([&](const WalkEntry& e) {
        Component& c = *e.component;
        // The entry of an unused hook stays listed until the frame ends, so this bit is what
        // prevents a second empty call in another fixed step.
        if (!e.key.walked() || (c.unusedHooks_ & bit)) return;
        if (ComponentLifecycle::ShouldUpdate(c) && c.owner_->activeInHierarchy()) call(c);
    });
}

// ---------------- callback lists ----------------

WalkKey Engine::WalkKeyOf(const Component& c) const {
    const GameObject& g = *c.owner_;
    // An active-scene object with creation number 7 gets 1 << 62 | 7, which sorts after the
    // persistent objects because their top bits are 0. Objects of other scenes get rank 2 and are
    // skipped.
    const std::uint64_t rank = g.scene_ == persistentScene_.get() ? 0
                               : g.scene_ == activeScene_.get()   ? 1
                                                                  : WalkKey::kNotWalked;
    return {rank << WalkKey::kRankShift | g.creationNumber_, c.walkIndex_};
}

const CallbackList& Engine::ListOf(LifecycleHook hook) const {
    switch (hook) {
        case LifecycleHook::Update:
            return updateList_;
        case LifecycleHook::FixedUpdate:
            return fixedUpdateList_;
        case LifecycleHook::LateUpdate:
            break;
    }
    return lateUpdateList_;
}

CallbackList& Engine::ListOf(LifecycleHook hook) {
    // The const overload is picked through as_const; without it this would call itself.
    return const_cast<CallbackList&>(std::as_const(*this).ListOf(hook));
}

std::size_t Engine::callbackListSize(LifecycleHook hook) const {
    return ListOf(hook).size();
}

void Engine::ComponentStarts(Component& c) {
    // A type's first component joins all three lists and learns by empty calls which hooks it
    // lacks. If that leaves the type's mask at 6 (FixedUpdate 2, LateUpdate 4), a later component
    // joins just the update list.
    std::uint8_t unused = c.unusedHooks_;
    if (auto it = unusedHooksByType_.find(typeid(c)); it != unusedHooksByType_.end()) unused |= it->second;
    const WalkKey key = WalkKeyOf(c);
    for (LifecycleHook hook :
         {LifecycleHook::Update, LifecycleHook::FixedUpdate, LifecycleHook::LateUpdate}) {
        const std::uint8_t bit = HookBit(hook);
        if ((unused & bit) || (c.listedHooks_ & bit)) continue;
        c.listedHooks_ |= bit;
        ListOf(hook).Add(c, key);
    }
}

void Engine::ComponentAwaitsStart(Component& c) {
    const WalkKey key = WalkKeyOf(c);
    // With the cursor at object 5, a component enabled on object 7 of the same scene still starts
    // in this walk, while one on object 3 waits in startPending_ for the next.
    if (starting_ && startCursor_ < key && key.creation() < startSnapshot_ && key.walked()) {
        startWalk_.push_back({key, &c});
        std::push_heap(startWalk_.begin(), startWalk_.end(),
                       [](const WalkEntry& a, const WalkEntry& b) { return b.key < a.key; });
    } else {
        startPending_.push_back({key, &c});
    }
}

void Engine::ComponentDestroyed(Component&) {
    walkEntriesDead_ = true;
}

void Engine::HookUnused(Component& c, LifecycleHook hook) {
    // Affects components that start from now on; those already listed each find out by their own
    // empty call.
    unusedHooksByType_[typeid(c)] |= HookBit(hook);
    walkEntriesDead_ = true;
}

void Engine::RekeyWalksIfStale() {
    if (!walkKeysStale_) return;
    walkKeysStale_ = false;
    const auto keyOf = [this](const Component& c) { return WalkKeyOf(c); };
    updateList_.Rekey(keyOf);
    lateUpdateList_.Rekey(keyOf);
    fixedUpdateList_.Rekey(keyOf);
    for (WalkEntry& e : startPending_) e.key = keyOf(*e.component);
}

void Engine::DropDeadWalkEntries() {
    if (!walkEntriesDead_) return;
    walkEntriesDead_ = false;
    for (LifecycleHook hook :
         {LifecycleHook::Update, LifecycleHook::FixedUpdate, LifecycleHook::LateUpdate}) {
        const std::uint8_t bit = HookBit(hook);
        ListOf(hook).RemoveIf([bit](const WalkEntry& e) {
            return e.component->destroyed_ || (e.component->unusedHooks_ & bit);
        });
    }
    std::erase_if(startPending_,
                  [](const WalkEntry& e) { return e.component->destroyed_ || e.component->started_; });
}

// ---------------- destroy ----------------

void Engine::ScheduleDestroy(Object& object, float delaySeconds) {
    if (!object.alive()) return;
    if (!(delaySeconds >= 0)) throw std::invalid_argument("destroy delay must not be negative");
    // Holds the shared control block, not the object, so an object that dies earlier is noticed
    // through its alive flag.
    pendingDestroys_.push_back({object.control(), static_cast<double>(delaySeconds)});
}

void Engine::RunDeferredDestroys() {
    // Delays count down in scaled time; zero-delay destroys happen this frame.
    std::vector<std::shared_ptr<ObjectControl>> due;
    // Due targets are collected first because destroy callbacks may schedule more, which would
    // change pendingDestroys_ during the loop; those wait for the next run. With 0.02 s frames, a
    // delay of 0.05 counts down to 0.03, 0.01 and -0.01, so it is due in the third frame.
    for (auto& p : pendingDestroys_) {
        if (p.remaining > 0) {
            p.remaining -= time_.deltaTime;
            if (p.remaining > 1e-9) continue;
        }
        due.push_back(p.target);
        p.target.reset();
    }
    std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return !p.target; });
    for (auto& control : due) {
        // Scheduled twice, or already taken along by an earlier destroy in this batch.
        if (!control->alive) continue;
        Object* object = control->object;
        if (auto* g = dynamic_cast<GameObject*>(object)) {
            HierarchyActivation::DestroyNow(*g);
        } else if (auto* c = dynamic_cast<Component*>(object)) {
            GameObject& owner = c->gameObject();
            ComponentLifecycle::Destroy(*c);
            // The component's memory goes to the graveyard, as callback lists may still point at
            // it.
            for (auto& slot : owner.components_)
                if (slot.get() == c) graveyard_.push_back(std::move(slot));
            std::erase_if(owner.components_, [](auto& s) { return !s; });
        }
    }
}

void Engine::ToGraveyard(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

std::size_t Engine::liveObjectCount() {
    return activeScene_->objectCount() + persistentScene_->objectCount();
}

// ---------------- scenes ----------------

// Extra scenes follow the play order, so the play-order indices stay 0..count-1.
static void CheckExtrasLast(const std::vector<SceneEntry>& list) {
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i - 1].extra && !list[i].extra)
            throw std::invalid_argument("scene '" + list[i].name +
                                        "' of the play order follows an extra scene");
}

void Engine::SetBuildList(std::vector<SceneEntry> entries) {
    // Checked before the move, so a refused list leaves the old one in place.
    CheckExtrasLast(entries);
    buildList_ = std::move(entries);
}
void Engine::AddScene(SceneEntry entry) {
    if (!entry.extra && !buildList_.empty() && buildList_.back().extra)
        throw std::invalid_argument("scene '" + entry.name + "' of the play order follows an extra scene");
    buildList_.push_back(std::move(entry));
}

Scene& Engine::activeScene() {
    return *activeScene_;
}

Scene& Engine::sceneForNewObjects() {
    return buildingScene_ ? *buildingScene_ : *activeScene_;
}

static void CheckIndex(const std::vector<SceneEntry>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("scene index " + std::to_string(index) + " is outside the build list (" +
                                std::to_string(list.size()) + " scenes)");
}

void Engine::RequestLoad(int buildIndex) {
    // Throws before anything is cancelled, so a bad index leaves a pending load as it was.
    CheckIndex(buildList_, buildIndex);
    if (pendingAsync_) {
        // The replaced operation counts as done, but its completed event is not raised.
        pendingAsync_->superseded_ = true;
        pendingAsync_->done_ = true;
        pendingAsync_.reset();
    }
    // Components may be in the middle of a walk inside a frame, so the load waits for the end of
    // Step; a later request in the same frame replaces this one.
    if (inFrame_)
        pendingImmediateLoad_ = buildIndex;
    else
        LoadSceneNow(buildIndex);
}

std::shared_ptr<AsyncOperation> Engine::RequestLoadAsync(int buildIndex) {
    CheckIndex(buildList_, buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    if (pendingAsync_) {
        pendingAsync_->superseded_ = true;
        pendingAsync_->done_ = true;
    }
    pendingAsync_ = op;
    // A request in frame 10 loads at the start of frame 11 at the earliest, because
    // ActivatePendingAsyncLoad wants a higher count.
    pendingAsyncFrame_ = time_.frameCount;
    return op;
}

void Engine::ActivatePendingAsyncLoad() {
    if (!pendingAsync_ || time_.frameCount <= pendingAsyncFrame_) return;
    // Taken out of pendingAsync_ first, so a request made during the load is kept as a new one and
    // does not mark this one superseded.
    auto op = std::move(pendingAsync_);
    pendingAsync_.reset();
    CheckIndex(buildList_, op->buildIndex_);
    const std::string where = "scene '" + buildList_[static_cast<std::size_t>(op->buildIndex_)].name + "'";
    LoadSceneNow(op->buildIndex_);
    op->done_ = true;
    op->completed.RaiseFrom(where, "load completed handler");
}

void Engine::LoadSceneNow(int buildIndex) {
    CheckIndex(buildList_, buildIndex);
    const SceneEntry& entry = buildList_[static_cast<std::size_t>(buildIndex)];
    // The old scene's objects go first, with their destroy callbacks; so do objects that
    // those callbacks make in it (by index: they join the list as it is walked).
    auto& oldObjects = activeScene_->objects_;
    for (std::size_t i = 0; i < oldObjects.size(); ++i)
        if (GameObject* g = oldObjects[i].get(); g && !g->destroyed_ && !g->parentObject())
            HierarchyActivation::DestroyNow(*g);
    // Delayed destroys of objects that live on, such as persistent ones, keep counting.
    pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                          [](const PendingDestroy& p) { return !p.target->alive; }),
                           pendingDestroys_.end());
    std::unique_ptr<Scene> old = std::move(activeScene_);
    activeScene_ = std::make_unique<Scene>(entry.name, buildIndex);
    activeScene_->engine_ = this;
    // The old scene's memory goes with the graveyard; objects there are dead already.
    for (auto& o : old->objects_)
        if (o) graveyard_.push_back(std::move(o));
    // Put back afterwards, so a load started from within a build leaves the outer value intact.
    Scene* outerBuilding = buildingScene_;
    buildingScene_ = activeScene_.get();
    const bool built = Guarded("scene '" + entry.name + "'", "building", [&] {
        if (entry.build) entry.build(*activeScene_);
    });
    buildingScene_ = outerBuilding;
    if (!built) Log::Error("scene '{}' is incomplete after a build error", entry.name);
    // Activation begins after the build, so callbacks find the whole tree in place; after a failed
    // build, whatever was made still comes alive. Start is left to the next StartComponents.
    activeScene_->loaded_ = true;
    for (auto& root : activeScene_->GetRootGameObjects())
        if (root && root->activeSelf()) HierarchyActivation::Activate(*root);
    Scene& loaded = *activeScene_;
    sceneLoaded.RaiseFrom("scene '" + entry.name + "'", "sceneLoaded handler", loaded);
}

// ---------------- preferences ----------------

void Engine::SetPreferences(std::unique_ptr<Preferences> prefs) {
    preferences_ = std::move(prefs);
}

// Throws while no store is set, also after SetPreferences was given null.
Preferences& Engine::preferences() {
    if (!preferences_) throw std::logic_error("no stored preferences are set up for this engine context");
    return *preferences_;
}

}  // namespace engine
