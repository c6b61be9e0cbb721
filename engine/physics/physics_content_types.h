#pragma once
// Declares the colliders' and rigid bodies' editor fields for content files. Game code that
// has LayerMask fields includes layer_mask_codec.h where it registers them.

namespace engine {

void RegisterPhysicsContentTypes();

}  // namespace engine
