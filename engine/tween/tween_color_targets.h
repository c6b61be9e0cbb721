#pragma once
// How the tween animation component finds something coloured on its object. The tween
// module knows no renderer or UI graphic; whoever knows both (content registration) adds
// each coloured component type once with Register<T>(), earliest first.
#include <functional>
#include <optional>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tween/color_tweens.h"

namespace engine {

struct ColorAccess {
    Object* owner = nullptr;  // bound as the tween's target
    std::function<Color()> get;
    std::function<void(const Color&)> set;
};

class TweenColorTargets {
public:
    using Finder = std::function<std::optional<ColorAccess>(GameObject&)>;

    static void Add(const void* key, Finder finder);

    // Any component type the colour tweens accept (color_tweens.h). Registering a type
    // again does nothing.
    template <HasColor T>
    static void Register() {
        static const char key = 0;
        Add(&key, [](GameObject& g) -> std::optional<ColorAccess> {
            Ref<T> c = g.GetComponent<T>();
            if (!c) return std::nullopt;
            T* raw = c.get();
            return ColorAccess{raw, [raw] { return tween_access::ColorOf(*raw); },
                               [raw](const Color& v) { tween_access::SetColorOf(*raw, v); }};
        });
    }

    // The first registered type found on the object.
    static std::optional<ColorAccess> Find(GameObject& object);
};

}  // namespace engine
