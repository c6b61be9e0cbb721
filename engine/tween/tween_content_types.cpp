/*
 * Tells the content system which names stand for the tween component, its settings and its enum
 * values. One call does the whole registration, enums first, then the component whose fields use
 * them.
 */
#include "engine/tween/tween_content_types.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/component_schema.h"
#include "engine/tween/tween_animation.h"

namespace engine {

void RegisterTweenContentTypes() {
    static std::once_flag once;
    // Later calls do nothing, and a call from another thread waits until the first has finished.
    // Should the lambda throw, the flag stays unset and the next call starts again from the first
    // enum.
    std::call_once(once, [] {
        std::vector<std::pair<std::string, Ease>> eases;
        // Names come from EaseName, so an ease added to AllEases needs no change here.
        for (Ease e : AllEases()) eases.emplace_back(std::string(EaseName(e)), e);
        content::RegisterEnum<Ease>("Ease", eases);
        // Written out by hand, unlike the eases: a new enumerator has no name in content until it
        // is listed here.
        content::RegisterEnum<LoopType>("LoopType", {{"Restart", LoopType::Restart},
                                                     {"Yoyo", LoopType::Yoyo},
                                                     {"Incremental", LoopType::Incremental}});
        content::RegisterEnum<TweenAnimationType>("TweenAnimationType",
                                                  {{"Move", TweenAnimationType::Move},
                                                   {"LocalMove", TweenAnimationType::LocalMove},
                                                   {"Rotate", TweenAnimationType::Rotate},
                                                   {"LocalRotate", TweenAnimationType::LocalRotate},
                                                   {"Scale", TweenAnimationType::Scale},
                                                   {"Color", TweenAnimationType::Color},
                                                   {"Fade", TweenAnimationType::Fade}});
        // The component's tween_ is left out, as it is made at run time from these settings.
        content::Register<TweenAnimation>("TweenAnimation")
            .Field("animationType", &TweenAnimation::animationType)
            .Field("endValueV3", &TweenAnimation::endValueV3)
            .Field("endValueFloat", &TweenAnimation::endValueFloat)
            .Field("endValueColor", &TweenAnimation::endValueColor)
            .Field("duration", &TweenAnimation::duration)
            .Field("ease", &TweenAnimation::ease)
            .Field("loops", &TweenAnimation::loops)
            .Field("loopType", &TweenAnimation::loopType)
            .Field("delay", &TweenAnimation::delay)
            .Field("autoPlay", &TweenAnimation::autoPlay)
            .Field("isRelative", &TweenAnimation::isRelative)
            .Field("isFrom", &TweenAnimation::isFrom)
            .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
    });
}

}  // namespace engine
