/*
 * Tallies draw calls instead of drawing. Calls between BeginFrame and EndFrame add to the open
 * frame's counts and mesh list; EndFrame turns these into the last-frame results and adds the
 * counts to the totals. Readers therefore see the previous frame until the open one ends.
 */
#include "engine/render/headless_render_server.h"

#include <stdexcept>

namespace engine {

void HeadlessRenderServer::RequireFrame(const char* what) const {
    if (!inFrame_) throw std::logic_error(std::string(what) + " outside BeginFrame/EndFrame");
}

void HeadlessRenderServer::BeginFrame(const FrameInfo& frame) {
    if (inFrame_) throw std::logic_error("BeginFrame while a frame is open");
    inFrame_ = true;
    info_ = frame;
    current_ = {};
    meshes_.clear();
}

void HeadlessRenderServer::DrawMesh(const Mesh& mesh, const Matrix4& localToWorld, const Material* material) {
    RequireFrame("DrawMesh");
    ++current_.meshDraws;
    // Names, colour and matrix are copied, so later changes to the mesh or material don't alter
    // the record.
    meshes_.push_back({mesh.name, material ? material->name : std::string(),
                       material ? material->color : Color::White(), localToWorld});
}

void HeadlessRenderServer::DrawParticles(std::span<const Particle> particles, const Matrix4&,
                                         const Material*) {
    RequireFrame("DrawParticles");
    // Calls and particles are counted apart: spans of 10 and 5 give 2 draws and 15 particles.
    ++current_.particleDraws;
    current_.particles += static_cast<int>(particles.size());
}

void HeadlessRenderServer::DrawUI(const UIDrawItem&) {
    RequireFrame("DrawUI");
    ++current_.uiDraws;
}

void HeadlessRenderServer::DrawGizmos(std::span<const GizmoCommand> commands) {
    RequireFrame("DrawGizmos");
    current_.gizmos += static_cast<int>(commands.size());
}

void HeadlessRenderServer::EndFrame() {
    RequireFrame("EndFrame");
    inFrame_ = false;
    ++framesDrawn_;
    last_ = current_;
    lastInfo_ = info_;
    // Swapping avoids copying the list; the older one left in meshes_ is cleared by the next
    // BeginFrame.
    lastMeshes_.swap(meshes_);
    totals_.meshDraws += current_.meshDraws;
    totals_.particleDraws += current_.particleDraws;
    totals_.particles += current_.particles;
    totals_.uiDraws += current_.uiDraws;
    totals_.gizmos += current_.gizmos;
}

}  // namespace engine
