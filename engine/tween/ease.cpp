/*
 * Turns linear tween progress into eased progress by handing each curve to tweeny, and converts
 * eases to and from their text names. One constant table pairs every ease with its name; both name
 * lookups scan it, and the list of all eases is built from it at compile time. The curve
 * evaluation does not use the table but has its own switch, so a new ease has to be added to the
 * enum, the table and the switch. Nothing here changes at run time, so calls can come in any
 * order.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

#include <array>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using E = tweeny::easing;

// The name views a string literal, so a view handed out by EaseName stays valid for the whole
// program.
struct EaseEntry {
    Ease ease;
    std::string_view name;
};

// The size is written out: one linear curve plus ten families of three makes 31. Raise it with
// each new ease. Too large a number would still compile and leave trailing entries that read as
// Linear with an empty name.
constexpr std::array<EaseEntry, 31> kEases{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// Copies just the ease column, in table order, so the list cannot drift from the names.
constexpr std::array<Ease, kEases.size()> MakeEaseList() {
    std::array<Ease, kEases.size()> out{};
    for (std::size_t i = 0; i < kEases.size(); ++i) out[i] = kEases[i].ease;
    return out;
}
// Has static storage because AllEases hands out a span that points into it.
constexpr std::array<Ease, kEases.size()> kEaseList = MakeEaseList();

}  // namespace

// Each curve runs from 0 to 1, so its value is the eased fraction itself: InQuad at 0.5 gives
// 0.25. The input is clamped but the result is not; Back and Elastic curves go outside 0..1 on the
// way. The negated test below also sends NaN to 0.
float EvaluateEase(Ease ease, float t) {
    // tweeny's exponential curves miss their ends by 2^-10; clamping the ends here also
    // keeps every curve exact where a tween starts and finishes.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.f, 1.f);
        case Ease::InQuart:
            return E::quarticIn.run(t, 0.f, 1.f);
        case Ease::OutQuart:
            return E::quarticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, 0.f, 1.f);
        case Ease::InQuint:
            return E::quinticIn.run(t, 0.f, 1.f);
        case Ease::OutQuint:
            return E::quinticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, 0.f, 1.f);
        case Ease::InExpo:
            return E::exponentialIn.run(t, 0.f, 1.f);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, 0.f, 1.f);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(t, 0.f, 1.f);
        case Ease::InCirc:
            return E::circularIn.run(t, 0.f, 1.f);
        case Ease::OutCirc:
            return E::circularOut.run(t, 0.f, 1.f);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, 0.f, 1.f);
        case Ease::InBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.f, 1.f);
        case Ease::InOutBack:
            return E::backInOut.run(t, 0.f, 1.f);
        case Ease::InElastic:
            return E::elasticIn.run(t, 0.f, 1.f);
        case Ease::OutElastic:
            return E::elasticOut.run(t, 0.f, 1.f);
        case Ease::InOutElastic:
            return E::elasticInOut.run(t, 0.f, 1.f);
        case Ease::InBounce:
            return E::bounceIn.run(t, 0.f, 1.f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.f, 1.f);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, 0.f, 1.f);
    }
    // Reached only by a value cast from outside the enum, and only for progress strictly between 0
    // and 1, since the ends return before the switch.
    throw std::invalid_argument("unknown ease value " + std::to_string(static_cast<int>(ease)));
}

std::string_view EaseName(Ease ease) {
    for (const auto& e : kEases)
        if (e.ease == ease) return e.name;
    throw std::invalid_argument("unknown ease value " + std::to_string(static_cast<int>(ease)));
}

// The match is exact, including case: "InQuad" is found, "inquad" throws.
Ease EaseFromName(std::string_view name) {
    for (const auto& e : kEases)
        if (e.name == name) return e.ease;
    throw std::invalid_argument("'" + std::string(name) + "' is not an ease");
}

std::span<const Ease> AllEases() {
    return kEaseList;
}

}  // namespace engine
