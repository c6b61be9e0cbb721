#pragma once
// A render server that draws nothing and counts everything, for tests, benchmarks and the
// headless driver. Draws outside BeginFrame/EndFrame are refused, as a real server would.
#include <string>
#include <vector>

#include "engine/render/render_server.h"

namespace engine {

class HeadlessRenderServer final : public RenderServer {
public:
    struct Counts {
        int meshDraws = 0;
        int particleDraws = 0;
        int particles = 0;  // particles in all particle draws
        int uiDraws = 0;
        int gizmos = 0;  // gizmo commands
    };
    struct MeshDraw {
        std::string mesh;
        std::string material;  // empty when drawn without one
        Color color = Color::White();
        Matrix4 localToWorld{1.f};
    };

    void BeginFrame(const FrameInfo& frame) override;
    void DrawMesh(const Mesh& mesh, const Matrix4& localToWorld, const Material* material) override;
    void DrawParticles(std::span<const Particle> particles, const Matrix4& simulationToWorld,
                       const Material* material) override;
    void DrawUI(const UIDrawItem& item) override;
    void DrawGizmos(std::span<const GizmoCommand> commands) override;
    void EndFrame() override;

    int framesDrawn() const { return framesDrawn_; }
    bool inFrame() const { return inFrame_; }
    // The last finished frame.
    const Counts& lastFrame() const { return last_; }
    const std::vector<MeshDraw>& lastFrameMeshes() const { return lastMeshes_; }
    const FrameInfo& lastFrameInfo() const { return lastInfo_; }
    // Since the server was made.
    const Counts& totals() const { return totals_; }

private:
    void RequireFrame(const char* what) const;

    bool inFrame_ = false;
    int framesDrawn_ = 0;
    FrameInfo info_, lastInfo_;
    Counts current_, last_, totals_;
    std::vector<MeshDraw> meshes_, lastMeshes_;
};

}  // namespace engine
