#pragma once

#include "platform/physics/Collider.h"

namespace gf {

/// A capsule along one local axis: `height` is the total length including both caps (never
/// less than two radii), `direction` 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                    const glm::vec3& center = glm::vec3(0.0f));

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    /// Values outside 0..2 fall back to 1 (Y).
    void SetDirection(int direction);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    ShapeDesc Describe() const override;

private:
    float radius_;
    float height_;
    int direction_;
    glm::vec3 center_;
};

}  // namespace gf
