/*
 * Group calls walk the list and then the optional extra renderer, while the two look-at reactions
 * share one flag that enter sets and exit tests.
 */
#include "game/crowd/renderers_aggregator.h"

#include "engine/render/particle_system.h"

void RenderersAggregator::ToggleAllRenderers(bool isOn) {
    for (auto& renderer : simpleRenderersList) renderer->SetEnabled(isOn);
    if (skinnedMeshRenderer) skinnedMeshRenderer->SetEnabled(isOn);
}

void RenderersAggregator::ChangeRenderersColor() {
    for (auto& renderer : simpleRenderersList) renderer->material()->color = CollisionColor;
    if (skinnedMeshRenderer)
        for (auto& material : skinnedMeshRenderer->materials()) material->color = CollisionColor;
}

void RenderersAggregator::LookAtEnterReact() {
    // The detector repeats enter on every step with a hit, so Play is held back while the system
    // is already running.
    if (auto particles = GetComponent<engine::ParticleSystem>(); particles && !particles->isPlaying())
        particles->Play();
    _wasPlayingInPreviousFrame = true;
}

void RenderersAggregator::LookAtExitReact() {
    // Once looked at, the effect stays on whatever the detector reports later.
    if (_wasPlayingInPreviousFrame) return;
    // Reached only before the first enter, for particles that something else started.
    if (auto particles = GetComponent<engine::ParticleSystem>(); particles && particles->isPlaying())
        particles->Stop();
}
