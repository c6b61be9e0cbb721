#pragma once
// The engine context: time, input, scenes, preferences and the systems hooked into the
// frame. Game code reaches it through the static accessors (Time, Input, SceneManager...);
// a test makes a fresh Engine, which becomes current until it is destroyed. Contexts may end
// in any order: the newest one still alive is current.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/frame_phase.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

class Scene;
class GameObject;
class Component;
class Preferences;

// A piece of the engine that lives as long as its context (physics world, tween manager...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no context exists.
    static Engine& Current();
    static bool HasCurrent();

    // --- frame loop ---
    // Runs one frame with this much unscaled time (clamped to the maximum frame time).
    void Step(double unscaledDeltaSeconds);
    void StepFrames(int frames, double dt = 1.0 / 60.0);
    // Steps until at least `seconds` of unscaled time have passed since this call.
    void StepSeconds(double seconds, double dt = 1.0 / 60.0);
    bool inFrame() const { return inFrame_; }

    using PhaseHook = std::function<void()>;
    using HookId = std::uint64_t;
    HookId AddPhaseHook(FramePhase phase, PhaseHook hook);
    void RemovePhaseHook(HookId id);

    // The system of type S, made on first use as S(Engine&).
    template <typename S>
    S& GetSystem() {
        auto it = systems_.find(typeid(S));
        if (it != systems_.end()) return static_cast<S&>(*it->second);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        systems_.emplace(typeid(S), std::move(owned));
        systemOrder_.push_back(typeid(S));
        return ref;
    }
    template <typename S>
    S* FindSystem() {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // --- state ---
    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    int screenWidth = 1080;
    int screenHeight = 1920;

    // --- scenes ---
    // std::invalid_argument when a play-order scene would follow an extra one.
    void SetBuildList(std::vector<SceneEntry> entries);
    void AddScene(SceneEntry entry);
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    Scene& activeScene();
    Scene& persistentScene() { return *persistentScene_; }
    // Holds templates (loaded prefabs): never activated, never updated, kept for the
    // context's life.
    Scene& assetScene() { return *assetScene_; }
    // Redirects where new root objects go (loaders); returns the previous target.
    Scene* SetBuildingScene(Scene* scene) {
        Scene* previous = buildingScene_;
        buildingScene_ = scene;
        return previous;
    }
    // Where new objects go: the scene being built, else the active scene.
    Scene& sceneForNewObjects();
    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    Event<Scene&> sceneLoaded;
    // A copy made ahead and held out of every walk (InstancePool): systems ready now what its
    // first activation in play would make.
    Event<GameObject&> objectHeld;
    // Loads now; a builder error is logged and leaves an empty scene of that name.
    void LoadSceneNow(int buildIndex);

    // --- preferences (the app points them at a file; tests may use an in-memory one) ---
    void SetPreferences(std::unique_ptr<Preferences> prefs);
    Preferences& preferences();

    // --- object bookkeeping used by GameObject ---
    void ScheduleDestroy(Object& object, float delaySeconds);
    void ToGraveyard(std::unique_ptr<Object> object);
    std::size_t liveObjectCount();

    // --- the frame's callback lists, kept by the component lifecycle ---
    // Listed when it starts: the walks skip a component until then, and most of those awoken
    // and never started (on objects switched off in their first frame) would only be walked.
    void ComponentStarts(Component& c);
    void ComponentAwaitsStart(Component& c);
    void ComponentDestroyed(Component& c);
    void HookUnused(Component& c, LifecycleHook hook);
    // An object changed scene: walk keys are worked out again before the next walk.
    void WalkOrderChanged() { walkKeysStale_ = true; }
    // Components in the list of `hook` (for tests and benchmarks).
    std::size_t callbackListSize(LifecycleHook hook) const;
    std::size_t awaitingStartCount() const { return startPending_.size() + startWalk_.size(); }

private:
    void RunPhase(FramePhase phase);
    void FixedSteps();
    void StartComponents();
    void UpdateComponents(CallbackList& list, LifecycleHook hook, void (*call)(Component&));
    void RunDeferredDestroys();
    void ActivatePendingAsyncLoad();
    WalkKey WalkKeyOf(const Component& c) const;
    void RekeyWalksIfStale();
    // Before the memory of destroyed components goes.
    void DropDeadWalkEntries();
    CallbackList& ListOf(LifecycleHook hook);
    const CallbackList& ListOf(LifecycleHook hook) const;

    bool inFrame_ = false;
    TimeState time_;
    InputState input_;

    struct Hook {
        HookId id;
        PhaseHook fn;
        bool live;
    };
    std::array<std::vector<Hook>, static_cast<std::size_t>(FramePhase::Count)> hooks_;
    HookId nextHookId_ = 0;

    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> assetScene_;
    Scene* buildingScene_ = nullptr;
    std::optional<int> pendingImmediateLoad_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int pendingAsyncFrame_ = 0;

    struct PendingDestroy {
        std::shared_ptr<ObjectControl> target;
        double remaining;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;

    CallbackList updateList_;
    CallbackList lateUpdateList_;
    CallbackList fixedUpdateList_;
    // Enabled components that have not started, unordered; the start phase walks them as a
    // heap in walk order, and entries added during that walk behind its cursor join it.
    std::vector<WalkEntry> startPending_;
    std::vector<WalkEntry> startWalk_;
    bool starting_ = false;
    WalkKey startCursor_;
    std::uint64_t startSnapshot_ = 0;
    bool walkKeysStale_ = false;
    bool walkEntriesDead_ = false;
    // Hooks a type turned out not to have: its later components never join those lists.
    std::unordered_map<std::type_index, std::uint8_t> unusedHooksByType_;

    std::unique_ptr<Preferences> preferences_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::type_index> systemOrder_;
};

}  // namespace engine
