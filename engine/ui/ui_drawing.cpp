/*
 * Turns graphics into draw items in screen pixels, walking the root canvases and then each
 * canvas's graphics in draw order. Both ways out share Fill, which decides whether a graphic shows
 * at all and translates its data. The per-frame path reuses one scratch item and two member lists
 * to avoid allocating, while CollectItems builds separate items that the caller keeps.
 */
#include "engine/ui/ui_drawing.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/transform.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Relies on TextAnchor being declared row by row from the top, three to a row. MiddleRight is 5,
// so x = 2 * 0.5 = 1 and y = 1 - 1 * 0.5 = 0.5; reordering the enum would misplace text.
Vector2 AlignmentFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    const float x = static_cast<float>(i % 3) * 0.5f;
    const float y = 1.f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace

UIDrawing::UIDrawing(Engine& engine) {
    // The callback holds this, so the connection must not outlive the object. drawing_ is the last
    // member declared and is therefore destroyed first, before the lists Submit uses.
    drawing_ =
        engine.GetSystem<RenderWorld>().drawingUI.Connect([this](RenderServer& server) { Submit(server); });
}

UIDrawing::~UIDrawing() = default;

std::optional<UIDrawItem> UIDrawing::ItemFor(const Graphic& graphic) {
    UIDrawItem item;
    if (!Fill(graphic, item)) return std::nullopt;
    return item;
}

// On false the item may be half written, so callers must not use it.
bool UIDrawing::Fill(const Graphic& graphic, UIDrawItem& item) {
    Ref<RectTransform> rt = graphic.rectTransform();
    if (!rt) return false;
    item.rect = rt->screenRect();
    // Written as a negated test so that a NaN size is rejected too.
    if (!(item.rect.width > 0 && item.rect.height > 0)) return false;
    item.color = graphic.color();
    // The item may still hold the previous graphic's data: without these resets, an image drawn
    // after a text would carry its string.
    item.sprite.clear();
    item.text.clear();
    item.fontSize = 0;
    item.bestFit = false;
    item.minFontSize = 0;
    item.shape = UIShape::Rectangle;
    item.textAlignment = {0.f, 1.f};
    // A graphic that is neither an Image nor a Text keeps the defaults above and goes out as a
    // plain coloured rectangle.
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        item.sprite.assign(image->sprite);
        item.shape = image->shape == ImageShape::Ellipse ? UIShape::Ellipse
                     : image->shape == ImageShape::Ring  ? UIShape::Ring
                                                         : UIShape::Rectangle;
        item.ringThickness = image->ringThickness;
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        if (text->text.empty()) return false;
        item.text.assign(text->text);
        // Font sizes are canvas units; the object's own scale (a pulsing marker label, say)
        // counts as much as the canvas's.
        const float scale = std::abs(graphic.transform().lossyScale().y);
        // A fontSize of 14 under a scale of 2, or a mirrored -2, gives 28 pixels; a zero scale
        // gives 0 and the text is skipped.
        item.fontSize = static_cast<float>(text->fontSize) * scale;
        if (!(item.fontSize > 0)) return false;
        item.bestFit = text->bestFit;
        if (text->bestFit) item.minFontSize = static_cast<float>(text->minFontSize) * scale;
        item.textAlignment = AlignmentFraction(text->alignment);
    }
    return true;
}

void UIDrawing::Submit(RenderServer& server) {
    // The lists keep their storage from frame to frame (taken out while in use).
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    // The members are empty until the swap back, so an exception leaving this function costs only
    // the kept capacity.
    canvases.swap(canvases_);
    graphics.swap(graphics_);
    Canvas::RootCanvasesInDrawOrder(canvases);
    for (Canvas* canvas : canvases) {
        Guarded(canvas, "draw UI", [&] {
            canvas->GraphicsInDrawOrder(graphics);
            for (Graphic* graphic : graphics)
                if (Fill(*graphic, scratch_)) server.DrawUI(scratch_);
        });
    }
    canvases_.swap(canvases);
    graphics_.swap(graphics);
}

std::vector<UIDrawItem> UIDrawing::CollectItems() {
    std::vector<UIDrawItem> items;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        Guarded(canvas, "draw UI", [&] {
            for (Graphic* graphic : canvas->GraphicsInDrawOrder())
                if (auto item = ItemFor(*graphic)) items.push_back(std::move(*item));
        });
    }
    return items;
}

}  // namespace engine
