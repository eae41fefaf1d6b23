#pragma once

#include <glm/mat4x4.hpp>

namespace gf {

class Transform;

/// Where to draw an object between physics steps: its local-to-world matrix, except that
/// the nearest simulated (non-kinematic) rigid body on it or above it is placed at its pose
/// interpolated `alpha` (Time::PhysicsAlpha()) of the way from the previous step to the
/// last, and everything below that body follows it.
glm::mat4 DrawMatrix(const Transform& transform, float alpha);

}  // namespace gf
