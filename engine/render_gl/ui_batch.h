#pragma once
// One frame's UI as a triangle list, in the order the items came: filled rectangles,
// ellipses and rings (anti-aliased in the shader) and text glyphs. Built on the CPU; the render
// server uploads and draws it in one call after the 3D scene.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/render_server.h"
#include "engine/render_gl/font_atlas.h"
#include "engine/render_gl/text_layout.h"

namespace engine::gl {

class UiBatch {
public:
    // Per vertex: position (2), local (2), colour (4), mode (1), the shape's parameter (1:
    // a ring's inner radius, 0..1 of the outer one).
    static constexpr int kFloatsPerVertex = 10;
    // Texts have an edge of the opposite lightness: kText a dark text with a light edge,
    // kOutlinedText a light one with a dark edge.
    enum Mode { kRectangle = 0, kEllipse = 1, kText = 2, kOutlinedText = 3, kRing = 4 };

    // Ends a frame's batch. Laid-out texts are kept while they keep being drawn, so a HUD
    // whose texts do not change lays nothing out and allocates nothing frame to frame. A text
    // not drawn in the frame gives its storage to the next new layout, so a text that changes
    // every frame (one pulsing in size, a counter) is laid out again without allocating.
    void Clear();
    // Text needs an atlas; without one the text of an item is skipped. Returns the glyphs added.
    int Add(const UIDrawItem& item, FontAtlas* atlas);
    // Text coordinates are atlas pixels until the frame's layout is done, because the atlas
    // may grow meanwhile; this turns them into 0..1.
    void NormalizeTextCoordinates(int atlasWidth, int atlasHeight);

    const std::vector<float>& vertices() const { return vertices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()) / kFloatsPerVertex; }

    std::size_t cachedTexts() const { return texts_.size(); }

private:
    // A text's layout depends on its string, size (and least size when it fits), rectangle
    // size and alignment, not on
    // where the rectangle is; cached blocks are laid out at the origin and moved.
    struct TextKey {
        std::string_view text;
        float fontSize, minFontSize, width, height, alignX, alignY;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct CachedText {
        std::string text;  // owns what the key's view points at
        TextBlock block;
        std::uint64_t lastUsed = 0;
    };
    using TextMap = std::unordered_map<TextKey, std::unique_ptr<CachedText>, TextKeyHash>;

    void Quad(const Rect& r, Vector2 localMin, Vector2 localMax, const Color& c, Mode mode,
              float parameter = 0);
    const TextBlock& Layout(const UIDrawItem& item, FontAtlas& atlas);
    void LayoutInto(const UIDrawItem& item, FontAtlas& atlas, std::string_view text, const Rect& rect,
                    TextBlock& out);

    std::vector<float> vertices_;
    TextMap texts_;
    std::vector<TextMap::node_type> spares_;  // entries of texts no longer drawn, for reuse
    TextLayoutScratch scratch_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::gl
