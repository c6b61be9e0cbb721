#pragma once
// A dancer's renderers as one group, to recolour or hide them in one call. Looked at, it
// plays the particle system on its object and, from then on, keeps it playing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "game/crowd/i_look_atable.h"

class RenderersAggregator : public engine::Component, public ILookAtable {
public:
    std::vector<engine::Ref<engine::Renderer>> simpleRenderersList;
    // The engine has no skinned meshes: this is one more renderer, which may be absent.
    engine::Ref<engine::Renderer> skinnedMeshRenderer;

    engine::Color CollisionColor{0, 0, 0, 0};

    void ToggleAllRenderers(bool isOn);
    void SetCollisionColor(const engine::Color& toColor) { CollisionColor = toColor; }
    // Each renderer's own material instances take the colour; shared materials stay.
    void ChangeRenderersColor();

    void LookAtEnterReact() override;
    void LookAtExitReact() override;

private:
    std::vector<engine::Color> _initialSimpleColorsList;
    std::vector<engine::Color> _initialSkinnedColorsList;
    bool _wasPlayingInPreviousFrame = false;
};
