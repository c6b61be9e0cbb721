#pragma once
// A perspective camera looking along its transform's forward (+Z), with +X right and +Y up.
// Screen points are pixels from the bottom-left corner of the screen; their z is the depth
// in front of the camera in world units (negative behind it). Viewport points are the same
// with x and y from 0 to 1.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace engine {

class Camera final : public Component {
public:
    Camera() = default;

    // The first enabled camera marked isMain on an active object, in the order cameras were
    // enabled; empty when there is none.
    static Ref<Camera> main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Ref<Camera>> allCameras();

    // A camera is the main one unless this is cleared; the game has a single camera.
    bool isMain = true;
    // For the renderer: what the screen is cleared to, and which layers it draws.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    unsigned cullingMask = 0xFFFFFFFFu;

    // Vertical, in degrees; std::invalid_argument outside (0, 180).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Positive distances; the far plane must lie beyond the near one when the camera is used.
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance);

    // Width over height of the screen it draws to (the whole screen).
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z is the depth in front of the camera at which the point is wanted.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // Starts on the near plane and goes through the point; z of the argument is ignored.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;

    // View space is the camera's own space (left-handed, +Z forward, scale ignored); the
    // projection maps it to OpenGL clip space (depth -1 at the near plane, +1 at the far).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;
    Matrix4 projectionMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float TanHalfFieldOfView() const;
    void CheckClipPlanes() const;

    float fieldOfView_ = 60.f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.f;
};

}  // namespace engine
