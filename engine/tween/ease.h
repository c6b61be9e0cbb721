#pragma once
// Ease curves by name. An ease maps the linear progress of one pass, 0..1, to the eased
// progress; the ends are exact (0 gives 0, 1 gives 1) so a finished tween lands on its value.
#include <span>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease that tweens get when nobody sets one (sequences use Linear). A context can
// change it through TweenManager::defaultEase; this is the value every context starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float EvaluateEase(Ease ease, float progress);

// Names as content writes them: "Linear", "InOutQuart"...
std::string_view EaseName(Ease ease);
// std::invalid_argument naming the text when it is not an ease.
Ease EaseFromName(std::string_view name);
std::span<const Ease> AllEases();

}  // namespace engine
