/*
 * Picks a camera out of a world and converts points between world space and screen pixels. Going
 * to the screen, a point passes through the view and projection matrices and then ScreenFromClip;
 * coming back, no matrix is inverted, as the pixel is scaled by the field of view and then moved
 * by the object's pose. Both directions ask for the screen size on each call, so nothing needs
 * refreshing after a resize.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/render/ClipSpace.h"
#include "platform/scene/World.h"

namespace gf {

Camera* Camera::Main(const World& world) {
    for (SceneObject* object : world.EachWithTag(kMainCameraTag)) {
        for (const auto& component : object->Components()) {
            if (Camera* camera = world.Kinds().Cast<Camera>(*component); camera && camera->Enabled()) return camera;
        }
    }
    for (Camera* camera : world.EachComponent<Camera>()) {
        if (camera->Enabled()) return camera;
    }
    return nullptr;
}

Camera* Camera::Current(const World& world) {
    Camera* current = nullptr;
    for (Camera* camera : world.EachComponent<Camera>()) {
        // With >= a later camera replaces an equal one: depths 0, 1, 1 select the third.
        if (camera->Enabled() && (!current || camera->Depth() >= current->Depth())) current = camera;
    }
    return current;
}

void Camera::SetFieldOfView(float degrees) {
    if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    if (!std::isfinite(nearClip) || !std::isfinite(farClip)) return;
    nearClip_ = std::max(nearClip, 0.01f);
    // Measured from the already clamped near value, so (0, 0) gives 0.01 and about 0.01001 and the
    // depth range doesn't collapse to zero.
    farClip_ = std::max(farClip, nearClip_ * 1.001f);
}

glm::vec2 Camera::ScreenSize() const {
    const Input* input = GetWorld().GetService<Input>();
    // At least one pixel per axis, because Aspect and CameraPointFromScreen divide by this size.
    return glm::max(input ? input->ScreenSize() : Input::kDefaultScreenSize, glm::vec2(1.0f));
}

float Camera::Aspect() const {
    const glm::vec2 size = ScreenSize();
    return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The conjugate inverts a unit quaternion; the translation applies first, so the rotation
    // turns about the camera.
    return glm::mat4_cast(glm::conjugate(transform.Rotation())) *
           glm::translate(glm::mat4(1.0f), -transform.Position());
}

glm::mat4 Camera::ProjectionMatrix() const { return GlClipFromCamera(fieldOfView_, Aspect(), nearClip_, farClip_); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ScreenFromClip(ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f), ScreenSize());
}

glm::vec3 Camera::CameraPointFromScreen(const glm::vec3& screen) const {
    // At 1280×720 and 60 degrees, pixel (1280, 360) with z 10 has ndc (1, 0) and gives about
    // (10.26, 0, 10).
    const glm::vec2 ndc = glm::vec2(screen) / ScreenSize() * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * CameraPointFromScreen(screen);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const Transform& transform = GetTransform();
    const glm::vec3 nearPoint = CameraPointFromScreen({screen, nearClip_});
    // The rotated offset also serves as the direction, since the view rays fan out from the
    // camera's position.
    return {transform.Position() + transform.Rotation() * nearPoint, glm::normalize(transform.Rotation() * nearPoint)};
}

}  // namespace gf
