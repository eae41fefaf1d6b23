#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

namespace gf {

/// A perspective view of the scene from its object's pose: looking along the object's +Z,
/// up along its +Y. The renderer draws every enabled camera on an active object in order of
/// Depth (lowest first) into the whole screen; the screen size is the one the host gives the
/// Input service (1280×720 without one).
///
/// Screen points are pixels with the origin at the bottom-left corner, x right, y up, plus a
/// z that is the distance in front of the camera along its forward axis.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    /// The enabled camera on an active object tagged "MainCamera" (the first created), else
    /// the first enabled camera on an active object, else nullptr.
    static Camera* Main(const World& world);
    /// The camera whose view is drawn last (highest Depth, the later created on a tie): the
    /// one on screen when several draw. nullptr without an enabled camera.
    static Camera* Current(const World& world);

    /// Vertical field of view in degrees, kept within [1, 179].
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClip() const { return nearClip_; }
    float FarClip() const { return farClip_; }
    /// Near is at least 0.01; far stays beyond near.
    void SetClipPlanes(float nearClip, float farClip);
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    /// Colour the view is cleared to, RGBA in [0, 1].
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    glm::vec2 ScreenSize() const;
    /// Screen width over height.
    float Aspect() const;

    /// World space to camera space (left-handed, +Z forward; scale of the object ignored).
    glm::mat4 ViewMatrix() const;
    /// Camera space to OpenGL clip space (see GlClipFromCamera).
    glm::mat4 ProjectionMatrix() const;

    /// A world point in screen pixels; z < 0 when it is behind the camera (x and y are then
    /// mirrored and not meaningful).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point at screen pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The ray from the near plane through screen pixel (x, y), direction of unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

private:
    /// The camera-space point at screen pixel (x, y) and depth z.
    glm::vec3 CameraPointFromScreen(const glm::vec3& screen) const;

    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    float depth_ = 0.0f;
};

}  // namespace gf
