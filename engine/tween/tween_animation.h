#pragma once
// A tween set up in content: what to animate, the end value, duration, ease, loops, delay
// and whether it plays by itself. The tween is made at start (or at the first control call)
// and kept for the component's life, so it can be rewound and played again.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/tween.h"

namespace engine {

enum class TweenAnimationType {
    Move,         // world position to endValueV3
    LocalMove,    // local position to endValueV3
    Rotate,       // world Euler angles to endValueV3
    LocalRotate,  // local Euler angles to endValueV3
    Scale,        // local scale to endValueV3
    Color,        // colour of the object's renderer or UI graphic to endValueColor
    Fade,         // alpha of it to endValueFloat
};

class TweenAnimation : public Component {
public:
    TweenAnimation() = default;
    // A copy gets its own tween when it starts.
    TweenAnimation(const TweenAnimation& other) = default;

    TweenAnimationType animationType = TweenAnimationType::LocalMove;
    Vector3 endValueV3{0, 0, 0};
    float endValueFloat = 0;
    Color endValueColor = Color::White();
    float duration = 1;
    Ease ease = kDefaultEase;
    int loops = 1;  // −1 endless
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    bool autoPlay = true;
    bool isRelative = false;
    bool isFrom = false;
    bool ignoreTimeScale = false;

    // Plays a paused or rewound animation; nothing while it plays or once it has completed.
    void Play();
    void Pause();
    // To the beginning, showing the start values, paused.
    void Rewind();
    void Restart();
    // Empty until the tween is made.
    const Tween& tween() const { return tween_.handle; }
    // Makes the tween from the fields now; does nothing once it exists. Errors for a bad
    // setting, or a colour animation on an object without a coloured component.
    void CreateTween();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tween MakeTween();
    // Never copied: a copy must not drive the original's tween.
    struct OwnTween {
        Tween handle;
        OwnTween() = default;
        OwnTween(const OwnTween&) {}
        OwnTween& operator=(const OwnTween&) { return *this; }
    };
    OwnTween tween_;
};

}  // namespace engine
