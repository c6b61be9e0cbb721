#pragma once
// What scene code hands to whoever draws: one frame at a time, meshes, particles, UI and
// gizmos. The headless server counts; a window server draws. Servers see plain data only,
// never components, so they can be swapped without touching the scene side.
#include <span>
#include <string>

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/render/gizmo_command.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle.h"

namespace engine {

struct FrameInfo {
    int frame = 0;
    int width = 0;   // pixels
    int height = 0;  // pixels
    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    Color clearColor{0.19f, 0.3f, 0.47f, 1.f};
    // Layers whose renderers and particle systems are drawn (bit n = layer n).
    unsigned cullingMask = 0xFFFFFFFFu;
};

enum class UIShape { Rectangle, Ellipse, Ring };

// A UI rectangle in screen pixels (origin bottom left), optionally with text.
struct UIDrawItem {
    Rect rect;
    Color color = Color::White();
    std::string sprite;  // empty: a plain filled rectangle
    std::string text;    // empty: no text
    float fontSize = 0;  // pixels
    // Shrink the text to fit its rectangle, down to minFontSize pixels at the least.
    bool bestFit = false;
    float minFontSize = 0;
    // Filled shape of a non-text item; an ellipse fills the rectangle's inscribed ellipse.
    UIShape shape = UIShape::Rectangle;
    // A ring's band, as a fraction of the half-size (see ImageShape::Ring).
    float ringThickness = 0.25f;
    // Where a text block sits in its rectangle: x 0 left .. 1 right, y 0 bottom .. 1 top.
    Vector2 textAlignment{0.f, 1.f};
};

class RenderServer {
public:
    virtual ~RenderServer() = default;
    virtual void BeginFrame(const FrameInfo& frame) = 0;
    // A null material means the server's default look.
    virtual void DrawMesh(const Mesh& mesh, const Matrix4& localToWorld, const Material* material) = 0;
    virtual void DrawParticles(std::span<const Particle> particles, const Matrix4& simulationToWorld,
                               const Material* material) = 0;
    virtual void DrawUI(const UIDrawItem& item) = 0;
    virtual void DrawGizmos(std::span<const GizmoCommand> commands) = 0;
    virtual void EndFrame() = 0;
    // Readies a mesh before its first draw (a scene loading), so that the draw makes nothing
    // then. Outside a frame too; a server without such work ignores it.
    virtual void PrepareMesh(const Mesh& mesh) { (void)mesh; }
};

}  // namespace engine
