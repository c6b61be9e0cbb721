#pragma once
// One frame's UI as a triangle list, in the order the items came: filled rectangles,
// ellipses (anti-aliased in the shader) and text glyphs. Built on the CPU; the render
// server uploads and draws it in one call after the 3D scene.
#include <vector>

#include "engine/render/render_server.h"
#include "engine/render_gl/font_atlas.h"

namespace engine::gl {

class UiBatch {
public:
    // Per vertex: position (2), local (2), colour (4), mode (1).
    static constexpr int kFloatsPerVertex = 9;
    enum Mode { kRectangle = 0, kEllipse = 1, kText = 2, kOutlinedText = 3 };

    void Clear();
    // Text needs an atlas; without one the text of an item is skipped. Returns the glyphs added.
    int Add(const UIDrawItem& item, FontAtlas* atlas);
    // Text coordinates are atlas pixels until the frame's layout is done, because the atlas
    // may grow meanwhile; this turns them into 0..1.
    void NormalizeTextCoordinates(int atlasWidth, int atlasHeight);

    const std::vector<float>& vertices() const { return vertices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()) / kFloatsPerVertex; }

private:
    void Quad(const Rect& r, Vector2 localMin, Vector2 localMax, const Color& c, Mode mode);

    std::vector<float> vertices_;
};

}  // namespace engine::gl
