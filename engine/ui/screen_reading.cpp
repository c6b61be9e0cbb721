#include "engine/ui/screen_reading.h"

#include "engine/core/cached_cast.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// As the event system picks: the first enabled button from the object upwards.
Button* ScreenReadingButtonFor(GameObject& object) {
    // Read every frame by the demo player: no list made per ancestor.
    for (GameObject* g = &object; g; g = g->parentObject()) {
        Button* found = nullptr;
        g->ForEachComponent<Button>([&](Button& b) {
            if (!found && b.isActiveAndEnabled()) found = &b;
        });
        if (found) return found;
    }
    return nullptr;
}

std::string ScreenReadingLabel(const Button& button) {
    for (auto& text : button.gameObject().GetComponentsInChildren<Text>())
        if (text->isActiveAndEnabled() && !text->text.empty()) return text->text;
    return {};
}

}  // namespace

std::vector<ScreenItem> ReadScreen() {
    std::vector<ScreenItem> items;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        for (Graphic* graphic : canvas->GraphicsInDrawOrder()) {
            ScreenItem item;
            item.name = graphic->gameObject().name;
            if (auto rt = graphic->rectTransform()) item.rect = rt->screenRect();
            item.alpha = graphic->color().a;
            item.touchable = graphic->raycastTarget;
            if (auto* image = CachedCast<Image>(graphic)) item.round = image->shape == ImageShape::Ellipse;
            if (auto* text = CachedCast<Text>(graphic)) item.text = text->text;
            if (item.touchable) {
                if (Button* button = ScreenReadingButtonFor(graphic->gameObject());
                    button && button->IsInteractable()) {
                    item.button = true;
                    if (item.text.empty()) item.text = ScreenReadingLabel(*button);
                }
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

}  // namespace engine
