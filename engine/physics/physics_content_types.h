#pragma once

namespace engine {

// Declares colliders and rigid bodies for content files.
void RegisterPhysicsContentTypes();

}  // namespace engine
