#pragma once
// A screen-space overlay canvas. The canvas object sits at the origin, scaled by its scale
// factor, so a child's world position is its screen position in pixels (bottom-left
// origin) while its local position is in canvas units.
//
// Scale with screen size: s = 2^((1 - m) * log2(W / Rw) + m * log2(H / Rh)) for a screen
// of W x H, a reference resolution Rw x Rh and matchWidthOrHeight m (0 matches the width,
// 1 the height; between them the blend is geometric). The canvas is then W/s x H/s units.
// With screenMatchMode Expand, s = min(W / Rw, H / Rh) instead: the canvas is at least the
// reference size both ways, so a layout authored inside the reference stays on any screen
// (a tablet as well as a tall phone); Shrink takes the max. Constant pixel size: s = scaleFactor.
//
// Layout is authored against the canvas at its reference resolution; whenever the canvas
// size changes, every RectTransform below keeps its anchoredPosition, so anchored widgets
// follow their anchors to the new edges.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
public:
    Canvas() = default;
    ~Canvas() override;

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.f, 1920.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // portrait screens differ mostly in height
    float scaleFactor = 1.f;         // used by ConstantPixelSize
    // Canvases draw in ascending order, so a higher order is on top; ties: later enabled on top.
    int sortingOrder = 0;

    // The applied scale and the canvas size in canvas units, as of the last Refresh.
    float currentScaleFactor() const { return currentScale_; }
    Vector2 size() const { return size_; }

    // A canvas inside another canvas only groups its graphics: the root one scales and
    // draws them.
    bool isRootCanvas() const;
    Canvas& rootCanvas() const;

    // Reads the screen size again and applies scale, size and layout when they changed.
    // Runs at enable, every update and before every hit test. Throws std::invalid_argument
    // for a non-positive reference resolution or scale factor, or a match outside [0, 1].
    void Refresh();

    // Active, enabled graphics (with a RectTransform) of this canvas's subtree in draw order: depth-first
    // pre-order, components in their order on each object; the last one is drawn on top. Subtrees under a
    // disabled nested canvas are left out.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // The same into `out` (cleared first), for callers that keep its storage between frames.
    void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;

    // The active, enabled root canvases in draw order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    static void RootCanvasesInDrawOrder(std::vector<Canvas*>& out);

    // The scale rule above, for a screen size; throws like Refresh.
    float ComputeScaleFactor(Vector2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Validate() const;
    void Relayout(Vector2 newSize);

    float currentScale_ = 1.f;
    Vector2 size_{1080.f, 1920.f};
    bool sized_ = false;
};

}  // namespace engine
