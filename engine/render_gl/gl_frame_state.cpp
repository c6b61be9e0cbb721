/*
 * Resets the per-frame counts and takes the camera's position and axes from the columns of the
 * inverted view matrix.
 */
#include "engine/render_gl/gl_frame_state.h"

#include <cmath>

namespace engine::gl {

void FrameState::Begin(const FrameInfo& frame, float outlinePixels) {
    info = frame;
    counts = {};
    sentSinceHandOver = 0;
    ++number;
    viewProj = frame.projection * frame.view;
    const Matrix4 cameraToWorld = glm::inverse(frame.view);
    cameraPos = Vector3(cameraToWorld[3]);
    cameraRight = glm::normalize(Vector3(cameraToWorld[0]));
    cameraUp = glm::normalize(Vector3(cameraToWorld[1]));
    cameraForward = glm::normalize(Vector3(cameraToWorld[2]));
    const float focal = std::abs(frame.projection[1][1]);
    // At distance d a perspective view is 2d / focal high, so 3 pixels at focal 2 give 3 * 2 / (2
    // * 960) = 0.003125.
    outlineScale = outlinePixels > 0 && focal > 0 ? outlinePixels * 2.f / (focal * 960.f) : 0.f;
}

}  // namespace engine::gl
