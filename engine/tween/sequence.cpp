/*
 * Sequence handles forward each building call to the SequenceCore they hold, which owns the
 * timeline, while the manager steps the sequence each frame.
 */
#include "engine/tween/sequence.h"

#include <memory>
#include <stdexcept>

#include "engine/core/recycled_blocks.h"
#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

SequenceCore& AsSequence(TweenCore& core) {
    // The inherited constructor accepts any TweenCore, so the kind is only known at run time.
    auto* sequence = dynamic_cast<SequenceCore*>(&core);
    if (!sequence) throw std::logic_error("the handle does not hold a sequence");
    return *sequence;
}

}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    AsSequence(Configurable()).Append(tween.core());
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    // After appending a 1 s and then a 2 s tween, this one starts at 1 s, not 3 s.
    AsSequence(Configurable()).Join(tween.core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    AsSequence(Configurable()).Insert(atSeconds, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    AsSequence(Configurable()).AppendInterval(seconds);
    return *this;
}

Sequence NewSequence() {
    auto core = std::allocate_shared<SequenceCore>(RecyclingAllocator<SequenceCore>());
    // Registered by copy before the move below, which leaves `core` empty.
    TweenManager::Current().Add(core);
    return Sequence(std::move(core));
}

}  // namespace engine
