#pragma once

#include <array>

#include <glm/vec4.hpp>

namespace gf {

/// The drawn outline of a car body, in the body's frame (x right, y up, z forward; the
/// wheels' centres at their tuning positions). It shapes only what is drawn: the colliders
/// stay the tuning's boxes.
struct CarShape {
    float length = 4.3f;  ///< bumper to bumper, m
    float width = 1.84f;  ///< side to side, m
    float sill = -0.3f;   ///< underside of the body between the wheels
    float nose = 0.12f;   ///< top of the front face
    float bonnet = 0.4f;  ///< bonnet at the foot of the windscreen
    float deck = 0.42f;   ///< boot lid at the foot of the rear window
    float tail = 0.32f;   ///< top of the rear face
    /// Cabin along z, rear to front: foot of the rear window, rear of the roof, front of the
    /// roof, foot of the windscreen.
    std::array<float, 4> cabin{-1.35f, -1.0f, 0.05f, 0.75f};
    float roof = 0.92f;       ///< roof height
    float roofWidth = 1.3f;   ///< roof side to side
    float flare = 0.03f;      ///< how far the wheel-arch lips stand out from the sides
    glm::vec4 stripe{0.0f};   ///< livery stripe over bonnet, roof and boot; alpha 0 for none
    float stripeWidth = 0.3f; ///< m
};

}  // namespace gf
