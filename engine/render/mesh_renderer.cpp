/*
 * Issues one DrawMesh per Render call, reading the transform's matrix and slot 0's material at
 * that moment.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_server.h"

namespace engine {

void MeshRenderer::Render(RenderServer& server) const {
    if (mesh) server.DrawMesh(*mesh, transform().localToWorldMatrix(), SlotMaterial(0));
}

}  // namespace engine
