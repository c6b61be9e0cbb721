#pragma once
// The first-time hint: a hand over the first sublevel's needed marker that presses it and
// draws the drag, over and over, until the player grabs any orb. That grab is stored in the
// preferences, so the hand never shows again on this device.
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Graphic;
}
class DraggableTarget;
class SubLevelsConstructor;
class UIToObjectFollower;

class FirstGrabHint : public engine::Component {
public:
    // The marker the hand shows the drag on, and the sublevel (by index) it is shown on.
    engine::Ref<UIToObjectFollower> marker;
    engine::Ref<SubLevelsConstructor> subLevelsConstructor;
    int subLevelIndex = 0;
    // Any of these starting a drag counts as the first grab.
    std::vector<engine::Ref<DraggableTarget>> orbs;
    // The drawn drag, in screen pixels from the marker, and the time it takes.
    engine::Vector2 dragOffset{0, 160};
    float dragDuration = 1.2f;

    static constexpr const char* kGrabDoneKey = "hintGrabDone";

    // Where the hand is at a time of its loop: the fraction of the drag done, its opacity and
    // its scale (it presses down before it drags, and fades once the drag is drawn).
    struct Pose {
        float along = 0;
        float alpha = 0;
        float scale = 1;
    };
    Pose PoseAt(float time) const;
    float LoopDuration() const { return kPressDuration + dragDuration + kFadeDuration + kRestDuration; }

protected:
    void Start() override;

private:
    static constexpr float kPressDuration = 0.3f;
    static constexpr float kFadeDuration = 0.3f;
    static constexpr float kRestDuration = 0.3f;

    void Tick();
    void Show(bool shown);
    void SetAlpha(float alpha);

    // Each image's own opacity, which the hand's fade scales.
    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> _graphics;
    bool _done = false;
    bool _shown = true;
    float _loopTime = 0;
};
