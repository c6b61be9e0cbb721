#pragma once
// A body's renderer: several materials (skin, clothes...) and the shapes that make the body,
// each riding on a bone. There is no vertex skinning: every part is a rigid mesh placed at
// its bone (or at this object when it has none) and drawn with one of the materials, so
// recolouring the materials recolours the whole body.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class Transform;

struct SkinnedMeshPart {
    std::shared_ptr<const Mesh> mesh;
    Ref<Transform> bone;  // empty: the renderer's own object
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation = IdentityRotation();
    Vector3 localScale{1, 1, 1};
    int materialIndex = 0;
};

class SkinnedMeshRenderer : public Renderer {
public:
    std::vector<SkinnedMeshPart> parts;

    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<SkinnedMeshRenderer>(*this);
    }
    void RemapReferences(const CloneMap& map) override;

protected:
    // A part whose material index has no slot is an authoring mistake: std::out_of_range.
    void Render(RenderServer& server) const override;
};

}  // namespace engine
