#pragma once

namespace engine {

// Declares the tween animation component and the ease and loop names for content files.
void RegisterTweenContentTypes();

}  // namespace engine
