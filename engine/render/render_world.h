#pragma once
// The render module's side of one engine context: the enabled renderers, particle systems
// and animators, the attached render server, and the two frame passes.
//   Animators phase: animators advance, then particle systems simulate (scaled time).
//   Render phase (hooked only while a server is attached): the view is prepared, then
//   renderers in the order they were enabled, particles, UI, gizmos.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/render/component_list.h"
#include "engine/render/render_server.h"

namespace engine {

class Renderer;
class ParticleSystem;
class Animator;

class RenderWorld final : public EngineSystem {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    static RenderWorld& Current();
    // Null when there is no context or it has no render world yet.
    static RenderWorld* Find();

    // Replaces any attached server.
    RenderServer& AttachServer(std::unique_ptr<RenderServer> server);
    template <typename T, typename... Args>
    T& AttachServer(Args&&... args) {
        auto server = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *server;
        AttachServer(std::unique_ptr<RenderServer>(std::move(server)));
        return ref;
    }
    void DetachServer();
    RenderServer* server() const { return server_.get(); }

    // Fills the view of each frame; without one the main camera's view, projection and
    // background are used, and without a camera identity matrices.
    std::function<void(FrameInfo&)> viewProvider;
    // Raised after the 3D draws, for UI to submit its rectangles.
    Event<RenderServer&> drawingUI;

    ComponentList<Renderer>& renderers() { return renderers_; }
    ComponentList<ParticleSystem>& particleSystems() { return particleSystems_; }
    ComponentList<Animator>& animators() { return animators_; }

    // A different seed for each particle system play, repeatable from Random's seed.
    std::uint64_t NextParticleSeed();

    // One frame to the server now (nothing without one); the Render phase calls it.
    void RenderFrame();
    // Off: the Render phase sends nothing to the server (a run that only wants one picture
    // skips drawing the frames before it); simulation and gizmo collection go on.
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }

private:
    void AdvanceAnimation();
    // Every particle system of a loaded scene, switched on or not, gets room for its most
    // particles, so that a burst later in the level does not grow its list.
    static void ReserveParticles(const Scene& scene);
    static void ReserveParticles(const GameObject& root);
    // Hands the server every mesh the scene's renderers, on or off, and the templates
    // spawners copy can draw, so their first draw uploads nothing.
    void PrepareMeshes(const Scene& scene);

    Engine& engine_;
    std::unique_ptr<RenderServer> server_;
    Engine::HookId animationHook_ = 0;
    Engine::HookId renderHook_ = 0;
    EventHandlerId loadedHandler_ = 0;
    EventHandlerId heldHandler_ = 0;
    std::uint64_t particleSeeds_ = 0;
    bool drawing_ = true;
    ComponentList<Renderer> renderers_;
    ComponentList<ParticleSystem> particleSystems_;
    ComponentList<Animator> animators_;
};

}  // namespace engine
