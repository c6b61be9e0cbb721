/*
 * Holds an object at the world position and rotation it had in Awake, through a per-frame
 * subscription that lives only while the component is enabled.
 */
#include "runtime/components/fixed_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/rx/frame_streams.h"

namespace Vantrel::Runtime::Components {

void FixedTransform::Awake() {
    _initialPosition = transform().position();
    _initialRotation = transform().rotation();
}

void FixedTransform::OnEnable() {
    // Drops an earlier subscription first, so only one writes the transform. Enabling again
    // returns to the creation pose, not the current one.
    _tick.Dispose();
    const bool position = constrainPosition;
    const bool rotation = constrainRotation;
    _tick = engine::UpdateAsObservable(*this)
                .Subscribe([this, position, rotation](const engine::Unit&) {
                    if (position) transform().SetPosition(_initialPosition);
                    if (rotation) transform().SetRotation(_initialRotation);
                })
                .AddTo(*this);
}

void FixedTransform::OnDisable() {
    _tick.Dispose();
}

}  // namespace Vantrel::Runtime::Components
