#pragma once
// Hides every renderer of the object and its active children at start; the objects stay
// active. Children inactive at creation keep their renderers on.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace Vantrel::Runtime::Components {

class DisableRenderersOnStart : public engine::Component {
public:
    // Gathered at creation.
    std::vector<engine::Ref<engine::Renderer>> renderers;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Vantrel::Runtime::Components
