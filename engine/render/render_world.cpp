/*
 * Drives the render side of one engine context: it makes room for particles and readies meshes
 * ahead of their first draw, advances animation, and sends frames to the attached server. The
 * constructor hooks the animation pass and the load handlers; the render pass is hooked by
 * AttachServer and unhooked by DetachServer. Both passes walk component lists held here and skip
 * whatever is not active and enabled. A drawn frame runs from the view through BeginFrame, the
 * draws and EndFrame, in that order.
 */
#include "engine/render/render_world.h"

#include <cstddef>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/gizmo_recorder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {
    animationHook_ = engine_.AddPhaseHook(FramePhase::Animators, [this] { AdvanceAnimation(); });
    loadedHandler_ = engine_.sceneLoaded.Add([this](Scene& scene) {
        ReserveParticles(scene);
        PrepareMeshes(scene);
    });
    heldHandler_ = engine_.objectHeld.Add([](GameObject& copy) { ReserveParticles(copy); });
}

// The animation, render and scene-loaded callbacks capture this, so they must be gone before the
// members are. A renderHook_ of 0 means no render pass is hooked.
RenderWorld::~RenderWorld() {
    engine_.RemovePhaseHook(animationHook_);
    engine_.sceneLoaded.Remove(loadedHandler_);
    engine_.objectHeld.Remove(heldHandler_);
    if (renderHook_) engine_.RemovePhaseHook(renderHook_);
}

void RenderWorld::ReserveParticles(const Scene& scene) {
    for (const Ref<GameObject>& root : scene.GetRootGameObjects())
        if (root) ReserveParticles(*root);
}

void RenderWorld::ReserveParticles(const GameObject& root) {
    root.VisitSubtree(true, [](const GameObject& object) {
        object.ForEachComponent<ParticleSystem>([](ParticleSystem& ps) {
            // A negative maximum cast to size_t would ask for an enormous reservation, so only
            // positive values pass.
            if (ps.main.maxParticles > 0)
                ps.particles_.reserve(static_cast<std::size_t>(ps.main.maxParticles));
        });
        return true;
    });
}

void RenderWorld::PrepareMeshes(const Scene& scene) {
    // Scenes loaded before a server exists are passed over here; AttachServer calls this again for
    // the active scene.
    if (!server_) return;
    const Scene* scenes[] = {&scene, &engine_.assetScene()};
    for (const Scene* from : scenes)
        for (const Ref<GameObject>& root : from->GetRootGameObjects()) {
            if (!root) continue;
            root->VisitSubtree(true, [this](const GameObject& object) {
                object.ForEachComponent<MeshRenderer>([this](MeshRenderer& r) {
                    // A mesh shared by several renderers is handed over once for each of them, so
                    // PrepareMesh has to accept repeats.
                    if (r.mesh) server_->PrepareMesh(*r.mesh);
                });
                return true;
            });
        }
}

RenderWorld& RenderWorld::Current() {
    return Engine::Current().GetSystem<RenderWorld>();
}

RenderWorld* RenderWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<RenderWorld>() : nullptr;
}

RenderServer& RenderWorld::AttachServer(std::unique_ptr<RenderServer> server) {
    // Checked before anything changes, so a null argument leaves the current server attached.
    if (!server) throw std::invalid_argument("cannot attach a null render server");
    server_ = std::move(server);
    PrepareMeshes(engine_.activeScene());
    // A replacement server reuses the existing hook; a second one would draw each frame twice.
    if (!renderHook_) renderHook_ = engine_.AddPhaseHook(FramePhase::Render, [this] { RenderFrame(); });
    return *server_;
}

void RenderWorld::DetachServer() {
    server_.reset();
    if (renderHook_) engine_.RemovePhaseHook(renderHook_);
    // Zero lets the next AttachServer hook the pass again and keeps the destructor from removing
    // it twice.
    renderHook_ = 0;
}

std::uint64_t RenderWorld::NextParticleSeed() {
    // splitmix64 of the run's seed and a counter: distinct, well mixed, repeatable.
    std::uint64_t z = Random::seed() + 0x9e3779b97f4a7c15ULL * ++particleSeeds_;
    // Each xor-shift and each odd multiplication can be undone, so under one seed different
    // counter values never give the same result.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void RenderWorld::AdvanceAnimation() {
    const TimeState& time = engine_.time();
    animators_.ForEach([&](Animator& a) {
        if (a.isActiveAndEnabled()) Guarded(&a, "animate", [&] { a.Advance(time.deltaTime); });
    });
    particleSystems_.ForEach([&](ParticleSystem& ps) {
        if (!ps.isActiveAndEnabled()) return;
        // With a deltaTime of 0.02 and a simulationSpeed of 2, the system advances by 0.04.
        const float dt =
            (ps.main.useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * ps.main.simulationSpeed;
        Guarded(&ps, "simulate", [&] { ps.Advance(dt); });
    });
}

void RenderWorld::RenderFrame() {
    // Gizmos are finished first so the server sees this frame's list.
    GizmoRecorder* gizmos = engine_.FindSystem<GizmoRecorder>();
    if (gizmos) gizmos->FinishFrame();
    if (!server_ || !drawing_) return;
    RenderServer& server = *server_;
    FrameInfo info;
    info.frame = engine_.time().frameCount;
    info.width = engine_.screenWidth;
    info.height = engine_.screenHeight;
    // A provider replaces the camera entirely, and finds the frame number and screen size already
    // filled in.
    if (viewProvider) {
        Guarded("the render world", "view", [&] { viewProvider(info); });
    } else if (Ref<Camera> camera = Camera::main()) {
        Guarded(camera.get(), "view", [&] {
            info.view = camera->worldToCameraMatrix();
            info.projection = camera->projectionMatrix();
            info.clearColor = camera->backgroundColor;
            info.cullingMask = camera->cullingMask;
        });
    }
    server.BeginFrame(info);
    const auto culled = [&](const Component& c) {
        // Layer 5 tests bit 32, so a mask of 0x20 draws that layer alone. The shift needs a layer
        // from 0 to 31.
        return (info.cullingMask & (1u << c.gameObject().layer())) == 0;
    };
    renderers_.ForEach([&](Renderer& r) {
        if (r.isActiveAndEnabled() && !culled(r)) Guarded(&r, "render", [&] { r.Render(server); });
    });
    particleSystems_.ForEach([&](ParticleSystem& ps) {
        if (!ps.isActiveAndEnabled() || ps.particleCount() == 0 || culled(ps)) return;
        Guarded(&ps, "render",
                [&] { server.DrawParticles(ps.particles(), ps.simulationToWorld(), ps.material.get()); });
    });
    // Handlers draw straight into the open frame, so this must stay between BeginFrame and
    // EndFrame; the culling mask is not applied to them here.
    drawingUI.RaiseFrom("the render world", "UI", server);
    if (gizmos && gizmos->collecting() && !gizmos->commands().empty())
        Guarded("the render world", "gizmos", [&] { server.DrawGizmos(gizmos->commands()); });
    server.EndFrame();
}

}  // namespace engine
