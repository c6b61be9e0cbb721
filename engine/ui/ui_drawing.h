#pragma once
// Hands the canvases to the render server every frame: each drawn graphic becomes one
// UIDrawItem, root canvases in their draw order and graphics in each canvas's order, so the
// server only has to paint the items in the order it gets them.
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/render/render_server.h"

namespace engine {

class Canvas;
class Graphic;

class UIDrawing final : public EngineSystem {
public:
    explicit UIDrawing(Engine& engine);
    ~UIDrawing() override;
    UIDrawing(const UIDrawing&) = delete;
    UIDrawing& operator=(const UIDrawing&) = delete;

    // Makes the system once per context; from then on every rendered frame carries the UI.
    static UIDrawing& Install(Engine& engine) { return engine.GetSystem<UIDrawing>(); }

    // This frame's items of the current context, in draw order.
    static std::vector<UIDrawItem> CollectItems();
    // What one graphic looks like on screen; nothing when it has no area or nothing to show.
    static std::optional<UIDrawItem> ItemFor(const Graphic& graphic);
    // The same into an existing item, whose strings keep their capacity from frame to frame;
    // false when there is nothing to draw.
    static bool Fill(const Graphic& graphic, UIDrawItem& item);

private:
    void Submit(RenderServer& server);

    UIDrawItem scratch_;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    EventConnection drawing_;
};

}  // namespace engine
