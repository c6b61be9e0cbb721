#pragma once
// Sequences: tweens placed on one timeline, with their own ease, loops and callbacks. A
// yoyo pass of a sequence plays its timeline backwards. Sequences nest. Tweens are added
// before the sequence first runs; once added, a tween is driven by the sequence alone.
#include "engine/tween/tween.h"

namespace engine {

class Sequence final : public TweenOptions<Sequence> {
public:
    using TweenOptions<Sequence>::TweenOptions;

    // At the end of everything added so far.
    Sequence& Append(const TweenHandle& tween);
    // At the start of the tween (or interval) added last.
    Sequence& Join(const TweenHandle& tween);
    // At `atSeconds` on the timeline.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    // An empty stretch at the end.
    Sequence& AppendInterval(float seconds);

    // The same sequence held as a plain tween handle.
    operator Tween() const { return Tween(core_); }
};

// A new, empty sequence in the current context, playing, with Linear ease.
Sequence NewSequence();

}  // namespace engine
