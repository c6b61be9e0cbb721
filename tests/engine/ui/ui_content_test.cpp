/*
 * Loads a small HUD from JSON held in memory, checks that the field values reach the live
 * components, then clicks the loaded button. The text goes into the in-memory files, the scene
 * loader turns it into objects when scene 0 is loaded, and the test finds them by name.
 */
#include <gtest/gtest.h>

#include "engine/content/memory_content_files.h"
#include "engine/content/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_content_types.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class UiContentTest : public testing_support::EngineTest {};

TEST_F(UiContentTest, AHudLoadsFromContentWithItsFieldValues) {
    // Must come before the load: the JSON names its components by type, and this fixture adds no
    // registration of its own.
    RegisterUiContentTypes();
    content::MemoryContentFiles files;
    files.Set("scenes/hud.json", R"({"format": "orbdance-scene", "version": 1, "objects": [
      {"name": "HUD", "layer": 5, "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}},
                                                 {"type": "GraphicRaycaster"}, {"type": "EventSystem"}],
       "children": [
         {"name": "Marker", "transform": {"position": [540, 960, 0]},
          "components": [{"type": "RectTransform", "fields": {"sizeDelta": [120, 120]}},
                         {"type": "Image", "fields": {"color": [1, 0.5, 0, 0.5], "shape": "Ellipse"}},
                         {"type": "Button"}]},
         {"name": "Label", "components": [{"type": "RectTransform"},
                         {"type": "Text", "fields": {"text": "PERFECT!", "fontSize": 90, "alignment": "MiddleCenter"}}]},
         {"name": "Bar", "components": [{"type": "RectTransform"},
                         {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 25, "fillRect": {"ref": "HUD/Bar"}}}]}
       ]}]})");
    // The builder holds files by reference, so files has to outlive the load.
    engine_.SetBuildList(
        {{"hud", [&](Scene&) { content::SceneLoader(files).LoadScene("scenes/hud.json"); }}});
    engine_.LoadSceneNow(0);
    auto marker = GameObject::Find("Marker");
    ASSERT_TRUE(marker);
    auto image = marker->GetComponent<Image>();
    EXPECT_EQ(image->shape, ImageShape::Ellipse);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    auto text = GameObject::Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text->text, "PERFECT!");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    auto slider = GameObject::Find("Bar")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 10.f);  // kept within its bounds
    EXPECT_TRUE(slider->fillRect);
    // A click on the marker through the loaded event system.
    int clicks = 0;
    marker->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    // Press and release fall in separate frames and 5 pixels apart on each axis. Both points lie
    // inside the marker, which spans 480 to 600 across and 900 to 1020 up, so together they make
    // one click.
    Input::Inject({RawInputEvent::Kind::PointerDown, {540, 960}});
    Frames(1);
    Input::Inject({RawInputEvent::Kind::PointerUp, {545, 965}});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
