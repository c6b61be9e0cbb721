#pragma once
// Draws one mesh (usually a built-in primitive) at its object's transform with the
// material of slot 0.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> shape) : mesh(std::move(shape)) {}

    // Null draws nothing.
    std::shared_ptr<const Mesh> mesh;

    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<MeshRenderer>(*this);
    }

protected:
    void Render(RenderServer& server) const override;
};

}  // namespace engine
