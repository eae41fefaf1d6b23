#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/BlockRecycler.h"

namespace gf {

class SceneObject;

enum class Space : std::uint8_t { World, Self };

/// Position, rotation and scale of a scene object relative to its parent, with world values
/// cached until something above changes. Left-handed, Y up, +Z forward; Euler angles in
/// degrees (x pitch, y yaw, z roll, applied z, x, y).
class Transform {
public:
    /// A transform's children, in the world's recycled memory.
    using ChildList = std::vector<Transform*, RecyclingAllocator<Transform*>>;

    /// Its child list lives in `storage`, the world's recycler.
    Transform(SceneObject& owner, const std::shared_ptr<BlockRecycler>& storage)
        : owner_(owner), children_(ChildList::allocator_type(storage)) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    // --- Local values -------------------------------------------------------------
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // --- World values -------------------------------------------------------------
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    /// World scale as far as a scale can be read from a rotated hierarchy.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    /// Turns the object so its +Z points along `forward`.
    void SetForward(const glm::vec3& forward);

    const glm::mat4& LocalToWorld() const;
    const glm::mat4& WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    /// Rotates a direction (no scale) from local to world space.
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(Rotation()) * world; }
    /// Rotates and scales a vector (no translation).
    glm::vec3 TransformVector(const glm::vec3& local) const;

    /// Rotates by Euler angles about the object's own axes or the world's.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    /// Points +Z at the target with the given up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    // --- Hierarchy ----------------------------------------------------------------
    Transform* Parent() const { return parent_; }
    /// Reparents; with `keepWorld` the world pose stays, else the local values do.
    /// Null parent moves the object to the root. Cycles are refused.
    void SetParent(Transform* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return children_.size(); }
    Transform& Child(std::size_t index) const { return *children_[index]; }
    const ChildList& Children() const { return children_; }
    /// Finds a descendant by a '/'-separated path of names ("Body/Wheel_FL").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    /// Changes whenever this transform's world pose has changed (including through a parent)
    /// since the number was last read, so followers such as rigid bodies can tell whether
    /// someone moved the object. Only equality with an earlier reading means anything.
    std::uint64_t Version() const;

private:
    friend class World;

    /// Marks this subtree changed. A subtree already marked and not looked at since (its
    /// pose, rotation or version) is left alone: its caches are stale and its version has
    /// moved past every reading, so walking it again would change nothing.
    void MarkDirty();
    /// This transform and every ancestor marked since it was last looked at count as looked
    /// at: the next change above them has to reach this one again.
    void MarkSeen() const;
    void RemoveChild(Transform* child);

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    ChildList children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};  ///< world rotation, while !rotationDirty_
    mutable glm::mat4 worldToLocal_{1.0f};                 ///< the inverse, while !inverseDirty_
    mutable glm::vec3 position_{0.0f};  ///< world position, while !positionDirty_ (read when dirty_)
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool positionDirty_ = true;
    /// Marked and not looked at since. A marked transform's children are all marked too.
    mutable bool marked_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace gf
