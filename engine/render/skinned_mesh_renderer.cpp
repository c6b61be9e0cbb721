/*
 * Draws a body as separate rigid meshes, one DrawMesh call per part that has a mesh. Each part's
 * matrix is its own offset placed under its bone, and its material comes from the base class's
 * slots.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/component_types.h"
#include "engine/core/transform.h"
#include "engine/render/render_server.h"

namespace engine {

void SkinnedMeshRenderer::RemapReferences(const CloneMap& map) {
    Renderer::RemapReferences(map);
    // Without this a clone's parts would go on following the original's bones.
    for (auto& part : parts) part.bone = map.Remap(part.bone);
}

void SkinnedMeshRenderer::Render(RenderServer& server) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const SkinnedMeshPart& part = parts[i];
        if (!part.mesh) continue;
        // The throw ends the whole call: earlier parts are already drawn, later ones are not.
        if (part.materialIndex < 0 || part.materialIndex >= materialCount())
            throw std::out_of_range("part " + std::to_string(i) + " uses material " +
                                    std::to_string(part.materialIndex) + " of " +
                                    std::to_string(materialCount()));
        // A destroyed bone hides its part rather than snapping it to the body's origin.
        if (part.bone.identity() && !part.bone) continue;
        const Transform& anchor = part.bone ? *part.bone : transform();
        // Scale applies first, then rotation, then translation: unrotated, point (1,0,0) with
        // scale 2 and position (0,3,0) lands at (2,3,0).
        const Matrix4 local = glm::translate(Matrix4(1.f), part.localPosition) *
                              glm::mat4_cast(part.localRotation) * glm::scale(Matrix4(1.f), part.localScale);
        server.DrawMesh(*part.mesh, anchor.localToWorldMatrix() * local, SlotMaterial(part.materialIndex));
    }
}

}  // namespace engine
