/*
 * Builds the frame's UI vertices and keeps text layouts between frames. Add writes shapes
 * directly, while text goes through Layout, which looks for a block cached under the string, sizes
 * and alignment and lays it out only on a miss. Blocks are stored relative to the origin in atlas
 * pixels, so they survive both a moved rectangle and a grown atlas. Clear ends the frame and
 * retires the texts that were not used in it.
 */
#include "engine/render_gl/ui_batch.h"

#include <algorithm>

namespace engine::gl {

void UiBatch::Clear() {
    vertices_.clear();
    // A few spares cover the texts that change in a frame; the rest are freed.
    constexpr std::size_t kMaxSpares = 8;
    spares_.reserve(kMaxSpares);  // once: the list never outgrows it
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Extracting or erasing an entry invalidates its iterator, so the next one is taken first.
        const auto next = std::next(it);
        if (it->second->lastUsed != frame_) {
            // An extracted node keeps its map node, string and quad list, so a later layout can
            // reuse all three.
            if (spares_.size() < kMaxSpares)
                spares_.push_back(texts_.extract(it));
            else
                texts_.erase(it);
        }
        it = next;
    }
    ++frame_;
}

std::size_t UiBatch::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string_view>()(k.text);
    // Multiplying before each mix makes the order count, so swapping width and height normally
    // changes the hash.
    for (float f : {k.fontSize, k.minFontSize, k.width, k.height, k.alignX, k.alignY})
        h = h * 1099511628211ull ^ std::hash<float>()(f);
    return h;
}

void UiBatch::LayoutInto(const UIDrawItem& item, FontAtlas& atlas, std::string_view text, const Rect& rect,
                         TextBlock& out) {
    if (item.bestFit)
        LayoutTextToFit(atlas, text, rect, item.fontSize, item.minFontSize, item.textAlignment, out,
                        scratch_);
    else
        LayoutText(atlas, text, rect, item.fontSize, item.textAlignment, out, scratch_);
}

const TextBlock& UiBatch::Layout(const UIDrawItem& item, FontAtlas& atlas) {
    // A negative least size stands for "no fitting", so it never meets a fitting key.
    const TextKey key{item.text,           item.fontSize,    item.bestFit ? item.minFontSize : -1.f,
                      item.rect.width,     item.rect.height, item.textAlignment.x,
                      item.textAlignment.y};
    // The lookup key only views the item's string, so a hit copies no text.
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        const Rect origin(0, 0, item.rect.width, item.rect.height);
        if (!spares_.empty()) {
            TextMap::node_type node = std::move(spares_.back());
            spares_.pop_back();
            CachedText& cached = *node.mapped();
            cached.text = item.text;
            LayoutInto(item, atlas, cached.text, origin, cached.block);
            // A key may be changed only while its node is outside the map. Its view must then
            // point at the cached string, since the item's own string need not outlive this call.
            node.key() = key;
            node.key().text = cached.text;
            it = texts_.insert(std::move(node)).position;
        } else {
            auto cached = std::make_unique<CachedText>();
            cached->text = item.text;
            LayoutInto(item, atlas, cached->text, origin, cached->block);
            TextKey owned = key;
            // CachedText lives on the heap behind a pointer, so this view stays valid when the map
            // rehashes or the node moves, even for a short string stored inside the std::string
            // object.
            owned.text = cached->text;
            it = texts_.emplace(owned, std::move(cached)).first;
        }
    }
    // This mark is what carries the entry through the next Clear.
    it->second->lastUsed = frame_;
    return it->second->block;
}

void UiBatch::Quad(const Rect& r, Vector2 lo, Vector2 hi, const Color& c, Mode mode, float parameter) {
    const float m = static_cast<float>(mode);
    const float corners[4][4] = {{r.xMin(), r.yMin(), lo.x, lo.y},
                                 {r.xMax(), r.yMin(), hi.x, lo.y},
                                 {r.xMax(), r.yMax(), hi.x, hi.y},
                                 {r.xMin(), r.yMax(), lo.x, hi.y}};
    // Two triangles share the diagonal from corner 0 to corner 2. The ten floats must match the
    // vertex attributes set up in UiPass.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.insert(vertices_.end(), {corners[i][0], corners[i][1], corners[i][2], corners[i][3], c.r,
                                           c.g, c.b, c.a, m, parameter});
}

int UiBatch::Add(const UIDrawItem& item, FontAtlas* atlas) {
    // A fully transparent text is not marked as used either, so its layout may be retired.
    if (item.color.a <= 0) return 0;
    if (item.text.empty()) {
        if (item.shape == UIShape::Ring)
            Quad(item.rect, {-1, -1}, {1, 1}, item.color, kRing,
                 1.f - std::clamp(item.ringThickness, 0.f, 1.f));
        else
            Quad(item.rect, {-1, -1}, {1, 1}, item.color,
                 item.shape == UIShape::Ellipse ? kEllipse : kRectangle);
        return 0;
    }
    if (!atlas) return 0;
    const TextBlock& block = Layout(item, *atlas);
    // White scores 1 and pure green 0.59, so both take the dark edge; pure red scores 0.3 and
    // takes the light one.
    const float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
    const Mode mode = luminance > 0.55f ? kOutlinedText : kText;
    for (const GlyphQuad& q : block.quads) {
        const Rect at(q.screen.x + item.rect.x, q.screen.y + item.rect.y, q.screen.width, q.screen.height);
        Quad(at, q.texelMin, q.texelMax, item.color, mode);
    }
    return static_cast<int>(block.quads.size());
}

// Both sizes must be above zero. Only the vertices are scaled, so cached blocks stay in pixels: x
// = 128 in an atlas 512 wide becomes 0.25.
void UiBatch::NormalizeTextCoordinates(int atlasWidth, int atlasHeight) {
    const float iw = 1.f / static_cast<float>(atlasWidth), ih = 1.f / static_cast<float>(atlasHeight);
    for (std::size_t v = 0; v < vertices_.size(); v += kFloatsPerVertex) {
        const int mode = static_cast<int>(vertices_[v + 8] + 0.5f);
        // Shapes carry local coordinates from -1 to 1, which their shaders need unscaled.
        if (mode != kText && mode != kOutlinedText) continue;
        vertices_[v + 2] *= iw;
        vertices_[v + 3] *= ih;
    }
}

}  // namespace engine::gl
