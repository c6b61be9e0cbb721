/*
 * Ties the names used in content files to the UI enums and component members, in one pass that
 * runs once per process. Enums are registered first, then the components whose fields use them.
 * Plain members are bound directly with Field, while values that must pass through a getter and
 * setter use Property. The fields that Image and Text share as graphics are added by one helper,
 * so both types offer them under the same names.
 */
#include "engine/ui/ui_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// G is the concrete component, so the entries land in that type's own registration. Returning the
// same reference lets the caller go on chaining the fields that only G has.
template <typename G>
content::Registration<G>& GraphicFields(content::Registration<G>& r) {
    return r.template Property<Color>("color", &G::color, &G::SetColor)
        .Field("raycastTarget", &G::raycastTarget);
}

}  // namespace

void RegisterUiContentTypes() {
    static std::once_flag once;
    // A caller on another thread waits here until the first run has finished. If that run throws,
    // the flag stays unset and the next call starts again from the top.
    std::call_once(once, [] {
        using content::Register;
        using content::RegisterEnum;
        // The strings are separate from the C++ names: renaming an enumerator leaves content
        // readable as long as its string stays, and a new enumerator needs its own row here.
        RegisterEnum<CanvasScaleMode>("CanvasScaleMode",
                                      {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                       {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
        RegisterEnum<ScreenMatchMode>("ScreenMatchMode",
                                      {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                       {"Expand", ScreenMatchMode::Expand},
                                       {"Shrink", ScreenMatchMode::Shrink}});
        RegisterEnum<ImageShape>("ImageShape", {{"Rectangle", ImageShape::Rectangle},
                                                {"Ellipse", ImageShape::Ellipse},
                                                {"Ring", ImageShape::Ring}});
        RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                {"UpperCenter", TextAnchor::UpperCenter},
                                                {"UpperRight", TextAnchor::UpperRight},
                                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                                {"MiddleRight", TextAnchor::MiddleRight},
                                                {"LowerLeft", TextAnchor::LowerLeft},
                                                {"LowerCenter", TextAnchor::LowerCenter},
                                                {"LowerRight", TextAnchor::LowerRight}});
        RegisterEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                          {"RightToLeft", SliderDirection::RightToLeft},
                                                          {"BottomToTop", SliderDirection::BottomToTop},
                                                          {"TopToBottom", SliderDirection::TopToBottom}});
        Register<Canvas>("Canvas")
            .Field("uiScaleMode", &Canvas::uiScaleMode)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("screenMatchMode", &Canvas::screenMatchMode)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("scaleFactor", &Canvas::scaleFactor)
            .Field("sortingOrder", &Canvas::sortingOrder);
        // There is no position entry, because a RectTransform stores none: the object's Transform
        // holds it.
        Register<RectTransform>("RectTransform")
            .Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("sizeDelta", &RectTransform::sizeDelta)
            .Field("pivot", &RectTransform::pivot);
        // GraphicFields takes a non-const reference, so the registration needs a named local to
        // bind to.
        auto image = Register<Image>("Image");
        GraphicFields(image)
            .Field("shape", &Image::shape)
            .Field("ringThickness", &Image::ringThickness)
            .Field("sprite", &Image::sprite);
        auto text = Register<Text>("Text");
        GraphicFields(text)
            .Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("bestFit", &Text::bestFit)
            .Field("minFontSize", &Text::minFontSize);
        Register<Button>("Button")
            .Field("interactable", &Button::interactable)
            .Field("onClickCalls", &Button::onClickCalls);
        // The setters clamp against the bounds in force, so the bounds and wholeNumbers are listed
        // ahead of value: 50 set against the default range 0 to 1 would end as 1, but after a
        // maxValue of 100 it stays 50. Setting value raises no onValueChanged, though a bound
        // still can, as when a minValue of 10 lifts the default 0.
        Register<Slider>("Slider")
            .Property<float>("minValue", &Slider::minValue, &Slider::SetMinValue)
            .Property<float>("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
            .Property<bool>("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
            .Property<float>("value", &Slider::value, &Slider::SetValueWithoutNotify)
            .Field("direction", &Slider::direction)
            .Field("fillRect", &Slider::fillRect);
        // These two are registered by name alone, so content can add them but has no fields to
        // set.
        Register<EventSystem>("EventSystem");
        Register<GraphicRaycaster>("GraphicRaycaster");
    });
}

}  // namespace engine
