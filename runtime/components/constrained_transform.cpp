/*
 * Records the world offset from the parent and the world rotation in Awake, then writes them back
 * through a per-frame subscription.
 */
#include "runtime/components/constrained_transform.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

namespace Vantrel::Runtime::Components {

void ConstrainedTransform::Awake() {
    _parent = engine::Ref<engine::Transform>(transform().parent());
    if (!_parent) throw engine::MissingReferenceError("ConstrainedTransform needs a parent at creation");
    // A world-space difference: with the object at x 3 and the parent at x 1 it stays 2 along x,
    // however the parent turns.
    _positionOffset = transform().position() - _parent->position();
    // The world rotation itself, not a difference from the parent's.
    _rotationOffset = transform().rotation();
    const bool position = constrainPosition;
    const bool rotation = constrainRotation;
    if (!position && !rotation) return;
    engine::UpdateAsObservable(*this)
        .Filter([this](const engine::Unit&) { return isActiveAndEnabled(); })
        .Subscribe([this, position, rotation](const engine::Unit&) {
            if (position) transform().SetPosition(_parent->position() + _positionOffset);
            if (rotation) transform().SetRotation(_rotationOffset);
        })
        .AddTo(*this);
}

}  // namespace Vantrel::Runtime::Components
