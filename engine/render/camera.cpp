/*
 * Converts points between world, viewport and screen space, builds picking rays and matrices, and
 * tracks which cameras are enabled. The screen conversions scale to or from viewport coordinates
 * and leave the perspective math to the viewport methods. In camera space x is right, y is up and
 * z is the distance ahead; the field of view is vertical and the aspect ratio widens it. Enabling
 * and disabling maintain a per-engine list, which main and allCameras search.
 */
#include "engine/render/camera.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/component_types.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// The comma expression exists for its side effect: registering the type during static
// initialization.
const bool registeredCamera = (ComponentTypes::Register<Camera>("Camera"), true);

// The enabled cameras of one engine context, oldest first.
struct CameraRegistry final : EngineSystem {
    explicit CameraRegistry(Engine&) {}
    std::vector<Ref<Camera>> enabled;
};

// Depth used for points on the camera plane, where x and y have no finite projection.
constexpr float kMinimumDepth = 1e-6f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Where(const Camera& camera) {
    return camera.attached() ? camera.gameObject().DescribeForLog() : std::string("(detached)");
}

void CheckPoint(const Vector3& v, const char* what, const Camera& camera) {
    if (!Finite(v))
        throw std::invalid_argument(
            fmt::format("{} given to the camera on {} is not finite", what, Where(camera)));
}

}  // namespace

// With several main cameras, the one enabled earliest wins. The result is empty when none
// qualifies, and looking does not create the registry.
Ref<Camera> Camera::main() {
    auto* registry = Engine::Current().FindSystem<CameraRegistry>();
    if (!registry) return {};
    for (auto& c : registry->enabled)
        if (c && c->isMain && c->isActiveAndEnabled()) return c;
    return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    if (auto* registry = Engine::Current().FindSystem<CameraRegistry>())
        for (auto& c : registry->enabled)
            if (c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnEnable() {
    auto& list = Engine::Current().GetSystem<CameraRegistry>().enabled;
    // Removing this camera before appending prevents duplicates and moves a re-enabled camera to
    // the end. Refs that no longer hold a camera are dropped in the same pass.
    std::erase_if(list, [&](const Ref<Camera>& r) { return r.identity() == this || !r; });
    list.emplace_back(*this);
}

void Camera::OnDisable() {
    // A camera can be disabled when no engine is current, and then there is no list to update.
    if (!Engine::HasCurrent()) return;
    if (auto* registry = Engine::Current().FindSystem<CameraRegistry>())
        std::erase_if(registry->enabled, [&](const Ref<Camera>& r) { return r.identity() == this || !r; });
}

void Camera::SetFieldOfView(float degrees) {
    // The ends are excluded because the tangent of half the angle is 0 at 0 degrees, which
    // projection divides by, and unbounded at 180. The negated test also catches NaN.
    if (!(degrees > 0.f && degrees < 180.f))
        throw std::invalid_argument(
            fmt::format("field of view {} of the camera on {} must lie between 0 and 180 degrees", degrees,
                        Where(*this)));
    fieldOfView_ = degrees;
}

void Camera::SetNearClipPlane(float distance) {
    if (!(distance > 0.f) || !std::isfinite(distance))
        throw std::invalid_argument(fmt::format(
            "near clip plane {} of the camera on {} must be a positive distance", distance, Where(*this)));
    nearClipPlane_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > 0.f) || !std::isfinite(distance))
        throw std::invalid_argument(fmt::format(
            "far clip plane {} of the camera on {} must be a positive distance", distance, Where(*this)));
    farClipPlane_ = distance;
}

// The setters check each plane alone, so both can be changed in either order even if near briefly
// exceeds far. The relation is tested when projectionMatrix needs it.
void Camera::CheckClipPlanes() const {
    if (!(farClipPlane_ > nearClipPlane_))
        throw std::invalid_argument(
            fmt::format("the far clip plane ({}) of the camera on {} must lie beyond its near "
                        "clip plane ({})",
                        farClipPlane_, Where(*this), nearClipPlane_));
}

float Camera::aspect() const {
    // Converting before dividing keeps the fraction: 1920 by 1080 gives about 1.78, where integer
    // division would give 1.
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}
int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::TanHalfFieldOfView() const {
    return std::tan(glm::radians(fieldOfView_) * 0.5f);
}

// Undoes the camera's position and rotation, ignoring its scale, then divides by depth. With a 90
// degree field of view and aspect 2, the camera-space point (2, 0, 2) gives x = 2 / (2 * 1 * 2) =
// 0.5, so the viewport point is (0.75, 0.5, 2).
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    CheckPoint(world, "a world point", *this);
    const Transform& t = transform();
    const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    // Behind the camera the division mirrors x and y, as projections do; on the camera
    // plane itself a tiny depth keeps the result finite.
    float depth = local.z;
    // The sign is kept, so a point just behind the plane still mirrors.
    if (std::abs(depth) < kMinimumDepth) depth = depth < 0.f ? -kMinimumDepth : kMinimumDepth;
    const float tanHalf = TanHalfFieldOfView();
    const float x = local.x / (depth * tanHalf * aspect());
    const float y = local.y / (depth * tanHalf);
    // Maps -1..1 to 0..1. The z returned is the true depth, not the adjusted one, so
    // ViewportToWorldPoint can use it to go back.
    return {(x + 1.f) * 0.5f, (y + 1.f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// The inverse of WorldToViewportPoint, with viewport.z as the distance ahead. At aspect 2 and 90
// degrees, (0.75, 0.5, 2) returns to camera-space (2, 0, 2). At z = 0 every point collapses onto
// the camera's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    CheckPoint(viewport, "a viewport point", *this);
    const float tanHalf = TanHalfFieldOfView();
    const Vector3 local((viewport.x * 2.f - 1.f) * tanHalf * aspect() * viewport.z,
                        (viewport.y * 2.f - 1.f) * tanHalf * viewport.z, viewport.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The z of the point must be finite but does not affect the ray.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    CheckPoint(viewport, "a viewport point", *this);
    const float tanHalf = TanHalfFieldOfView();
    const Vector3 localDirection((viewport.x * 2.f - 1.f) * tanHalf * aspect(),
                                 (viewport.y * 2.f - 1.f) * tanHalf, 1.f);
    const Transform& t = transform();
    // The direction has a z of 1, so scaling it by the near distance lands exactly on the near
    // plane, also away from the center. Normalizing it first would put off-center origins short of
    // that plane.
    const Vector3 origin = t.position() + t.rotation() * (localDirection * nearClipPlane_);
    return Ray(origin, t.rotation() * localDirection);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// Viewport y grows upward and is not flipped, so screen y is counted from the bottom. On an 800 by
// 600 screen, (0.5, 0.25) becomes (400, 150).
Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

// Rotation applies first, then translation. The transform's scale is left out, matching the point
// conversions.
Matrix4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(Matrix4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of cameraToWorldMatrix, built by undoing the translation first and then the
    // rotation. The conjugate equals the inverse only for a unit quaternion.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Matrix4(1.f), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
    CheckClipPlanes();
    // The left-handed form matches a camera looking along +z without a sign flip in the view
    // matrix. Depth maps to -1 at the near plane and 1 at the far plane, the OpenGL convention.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), nearClipPlane_, farClipPlane_);
}

}  // namespace engine
