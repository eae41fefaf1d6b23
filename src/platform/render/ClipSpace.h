#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gf {

// The one place where the engine's camera space meets OpenGL's clip space.
//
// Camera space is left-handed like the world: +X right, +Y up, +Z forward (into the screen).
// OpenGL clip space keeps x right and y up, takes depth from -w (near plane) to +w (far plane)
// and w = the camera-space z, so a point behind the camera has w < 0.

/// Camera space to OpenGL clip space for a perspective camera: vertical field of view in
/// degrees, width / height aspect, near and far clip distances (0 < near < far).
glm::mat4 GlClipFromCamera(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

/// A clip-space point in screen pixels: x from the left edge, y from the bottom edge, and
/// z = the clip w, i.e. the distance in front of the camera (negative behind it). A point
/// exactly on the camera plane is treated as a hair in front of it.
glm::vec3 ScreenFromClip(const glm::vec4& clip, const glm::vec2& screenSize);

}  // namespace gf
