#pragma once
// Which queued surfaces reach the screen at all, and how big they are there. Most of a
// software rasteriser's frame is per triangle, so what is off screen is not sent.
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine::gl {

// True when the box `local`, placed by `localToClip` (view-projection times model), lies
// wholly outside one plane of the view volume, grown by `margin` of the half-screen on each
// side (outline hulls reach a little past their surface).
bool OutsideView(const Bounds& local, const Matrix4& localToClip, float margin = 0.02f);

}  // namespace engine::gl
