#include "engine/ui/screen_reading.h"

#include "engine/core/cached_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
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

// The first text shown below the button's object, into `out` (left empty when there is none).
void ScreenReadingLabel(const Button& button, std::string& out) {
    bool found = false;
    button.gameObject().VisitSubtree(false, [&](const GameObject& g) {
        g.ForEachComponent<Text>([&](Text& text) {
            if (!found && text.isActiveAndEnabled() && !text.text.empty()) {
                out = text.text;
                found = true;
            }
        });
        return !found;
    });
}

// One root canvas's walk. It visits what Canvas::GraphicsInDrawOrder lists, in its order,
// and carries each parent's rectangle down, so a graphic's place costs one step, not a climb
// to the canvas. Items are written over the last look's, reusing their strings' storage.
struct ScreenReadingWalk {
    const Canvas& root;
    std::vector<ScreenItem>& out;
    std::size_t count = 0;

    void Visit(const GameObject& object, bool isRoot, const Rect& parentRect) {
        if (!object.activeSelf()) return;
        // The first of each, as GetComponent finds them, without making a handle for each.
        Canvas* canvas = nullptr;
        RectTransform* rt = nullptr;
        object.ForEachComponent<Component>([&](Component& c) {
            if (!canvas) canvas = CachedCast<Canvas>(&c);
            if (!rt) rt = CachedCast<RectTransform>(&c);
        });
        if (!isRoot && canvas && !canvas->enabled()) return;
        const Rect own = rt ? rt->RectWithin(parentRect) : Rect{};
        if (rt)
            object.ForEachComponent<Graphic>([&](Graphic& g) {
                if (g.isActiveAndEnabled()) Emit(g, *rt, own);
            });
        // What RectTransform::parentRect gives the children.
        Rect below{};
        if (rt)
            below = own;
        else if (canvas)
            below = Rect(0, 0, root.size().x, root.size().y);
        for (Transform* child : object.transform().children()) Visit(child->gameObject(), false, below);
    }

    void Emit(Graphic& graphic, const RectTransform& rt, const Rect& local) {
        if (count == out.size()) out.emplace_back();
        ScreenItem& item = out[count++];
        item.name = graphic.gameObject().name;
        item.rect = rt.ScreenRectOf(local);
        item.alpha = graphic.color().a;
        item.touchable = graphic.raycastTarget;
        auto* image = CachedCast<Image>(&graphic);
        item.round = image && image->shape != ImageShape::Rectangle;
        if (auto* text = CachedCast<Text>(&graphic))
            item.text = text->text;
        else
            item.text.clear();
        item.button = false;
        if (item.touchable) {
            if (Button* button = ScreenReadingButtonFor(graphic.gameObject());
                button && button->IsInteractable()) {
                item.button = true;
                if (item.text.empty()) ScreenReadingLabel(*button, item.text);
            }
        }
    }
};

}  // namespace

std::vector<ScreenItem> ReadScreen() {
    std::vector<ScreenItem> items;
    ReadScreen(items);
    return items;
}

void ReadScreen(std::vector<ScreenItem>& out) {
    thread_local std::vector<Canvas*> canvases;
    Canvas::RootCanvasesInDrawOrder(canvases);
    std::size_t count = 0;
    for (Canvas* canvas : canvases) {
        ScreenReadingWalk walk{*canvas, out, count};
        const GameObject& object = canvas->gameObject();
        const auto rt = object.GetComponent<RectTransform>();
        walk.Visit(object, true, rt ? rt->parentRect() : Rect{});
        count = walk.count;
    }
    out.resize(count);
}

}  // namespace engine
