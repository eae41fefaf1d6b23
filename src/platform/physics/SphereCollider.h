#pragma once

#include "platform/physics/Collider.h"

namespace gf {

/// A sphere of `radius` around `center`; the largest axis of the world scale scales it.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f));

    float Radius() const { return radius_; }
    /// A non-positive or non-finite radius is replaced by its magnitude or by 0.5.
    void SetRadius(float radius);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    ShapeDesc Describe() const override;

private:
    float radius_;
    glm::vec3 center_;
};

}  // namespace gf
