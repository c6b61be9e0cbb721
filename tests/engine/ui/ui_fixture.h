#pragma once
// A HUD canvas at the reference resolution (so canvas units are screen pixels) and helpers
// to place widgets on it in pixels.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_content_types.h"
#include "support/engine_fixture.h"

namespace testing_support {

class UiTest : public EngineTest {
protected:
    // As the game does before any scene: copies of widgets need their registered types.
    UiTest() { engine::RegisterUiContentTypes(); }

    // Call inside a scene builder.
    static engine::Ref<engine::GameObject> MakeHud(const std::string& name = "HUD") {
        auto hud = engine::GameObject::Create(name);
        hud->AddComponent<engine::Canvas>();
        hud->AddComponent<engine::GraphicRaycaster>();
        hud->AddComponent<engine::EventSystem>();
        return hud;
    }

    // An object with a RectTransform of `size` whose pivot (centre) sits at `center`, in the
    // parent's local units.
    static engine::Ref<engine::GameObject> MakeRect(const std::string& name, engine::GameObject& parent,
                                                    engine::Vector2 center, engine::Vector2 size) {
        auto go = engine::GameObject::Create(name, &parent.transform());
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        go->transform().SetLocalPosition(engine::Vector3(center, 0));
        return go;
    }

    static engine::Ref<engine::Image> MakeImage(const std::string& name, engine::GameObject& parent,
                                                engine::Vector2 center, engine::Vector2 size,
                                                engine::ImageShape shape = engine::ImageShape::Rectangle) {
        auto image = MakeRect(name, parent, center, size)->AddComponent<engine::Image>();
        image->shape = shape;
        return image;
    }

    // Names of the objects hit at a screen point, topmost first.
    std::vector<std::string> HitNames(engine::Vector2 point) const {
        std::vector<std::string> names;
        for (auto& hit : engine::UI::RaycastAll(point)) names.push_back(hit.gameObject->name);
        return names;
    }
};

}  // namespace testing_support
