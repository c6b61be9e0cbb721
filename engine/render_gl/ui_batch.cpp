#include "engine/render_gl/ui_batch.h"

#include "engine/render_gl/text_layout.h"

namespace engine::gl {

void UiBatch::Clear() { vertices_.clear(); }

void UiBatch::Quad(const Rect& r, Vector2 lo, Vector2 hi, const Color& c, Mode mode) {
    const float m = static_cast<float>(mode);
    const float corners[4][4] = {{r.xMin(), r.yMin(), lo.x, lo.y},
                                 {r.xMax(), r.yMin(), hi.x, lo.y},
                                 {r.xMax(), r.yMax(), hi.x, hi.y},
                                 {r.xMin(), r.yMax(), lo.x, hi.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.insert(vertices_.end(), {corners[i][0], corners[i][1], corners[i][2], corners[i][3], c.r, c.g, c.b, c.a, m});
}

int UiBatch::Add(const UIDrawItem& item, FontAtlas* atlas) {
    if (item.color.a <= 0) return 0;
    if (item.text.empty()) {
        Quad(item.rect, {-1, -1}, {1, 1}, item.color, item.shape == UIShape::Ellipse ? kEllipse : kRectangle);
        return 0;
    }
    if (!atlas) return 0;
    const TextBlock block = LayoutText(*atlas, item.text, item.rect, item.fontSize, item.textAlignment);
    const float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
    const Mode mode = luminance > 0.55f ? kOutlinedText : kText;
    for (const GlyphQuad& q : block.quads) Quad(q.screen, q.texelMin, q.texelMax, item.color, mode);
    return static_cast<int>(block.quads.size());
}

void UiBatch::NormalizeTextCoordinates(int atlasWidth, int atlasHeight) {
    const float iw = 1.f / static_cast<float>(atlasWidth), ih = 1.f / static_cast<float>(atlasHeight);
    for (std::size_t v = 0; v < vertices_.size(); v += kFloatsPerVertex) {
        if (vertices_[v + 8] < static_cast<float>(kText) - 0.5f) continue;
        vertices_[v + 2] *= iw;
        vertices_[v + 3] *= ih;
    }
}

}  // namespace engine::gl
