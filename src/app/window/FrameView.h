#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gf {

/// The six planes of a view volume, for dropping what lies wholly outside it.
class Frustum {
public:
    /// The planes of `viewProj` (world to GL clip space).
    explicit Frustum(const glm::mat4& viewProj);
    /// False only when the sphere is entirely outside some plane.
    bool SphereVisible(const glm::vec3& center, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;
};

/// One camera's view of a frame, as every scene pass needs it.
struct FrameView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    float physicsAlpha = 1.0f;  ///< Time::PhysicsAlpha() of the frame
    float realTime = 0.0f;      ///< seconds, for drifting clouds
};

}  // namespace gf
