#pragma once

#include "platform/physics/Collider.h"

namespace gf {

/// An axis-aligned box in the object's coordinates: full edge lengths `size` around `center`.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& Size() const { return size_; }
    /// Negative or non-finite edges are replaced by their magnitude or by 1.
    void SetSize(const glm::vec3& size);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    ShapeDesc Describe() const override;

private:
    glm::vec3 size_;
    glm::vec3 center_;
};

}  // namespace gf
