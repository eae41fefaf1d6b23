/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * through the parent chain. Setters end in MarkDirty, which makes the caches of the whole subtree
 * stale and moves the versions on. Reading a world matrix, position or rotation refreshes the
 * caches it needs and clears marked_, so that the next change is passed down again. World setters
 * first convert into the parent's space, then store local values.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/math/Rotation.h"
#include "platform/scene/SceneObject.h"

namespace gf {
namespace {

/// translate(position) * mat4_cast(rotation) * scale(scale), written out: the product's other
/// terms are all zeros, so its entries are these, and adding +0 leaves a zero +0 as the
/// product's sums of zeros do. Two 4x4 multiplications fewer for every world matrix.
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    const glm::mat3 turn = glm::mat3_cast(rotation);
    const glm::vec3 zero(0.0f);
    return {glm::vec4(turn[0] * scale.x + zero, 0.0f), glm::vec4(turn[1] * scale.y + zero, 0.0f),
            glm::vec4(turn[2] * scale.z + zero, 0.0f), glm::vec4(position + zero, 1.0f)};
}

}  // namespace

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Rotate multiplies onto the stored value again and again; normalising keeps rounding from
    // building up into a quaternion that is no longer a pure rotation.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::Position() const {
    // With a fresh matrix its last column is the position. positionDirty_ may still be set then,
    // which does not matter, as MarkDirty sets both flags together.
    if (!dirty_) return glm::vec3(localToWorld_[3]);
    if (positionDirty_) {
        // The world matrix's last column as LocalToWorld() works it out (the parent's world
        // matrix times the local one, whose last column is (position + 0, 1)), without the rest.
        const glm::vec3 local = localPosition_ + glm::vec3(0.0f);
        if (parent_) {
            const glm::mat4& above = parent_->LocalToWorld();
            // For an unrotated parent at (10, 0, 0) with scale 2, local (1, 0, 0) gives 2 * 1 +
            // 10, so world (12, 0, 0).
            position_ = glm::vec3(above[0] * local.x + above[1] * local.y + above[2] * local.z + above[3] * 1.0f);
        } else {
            position_ = local;
        }
        positionDirty_ = false;
        marked_ = false;  // the parent's LocalToWorld() has done the same above
    }
    return position_;
}

glm::quat Transform::Rotation() const {
    if (rotationDirty_) {
        // Built from the quaternions and not from the world matrix, so the scale of the ancestors
        // does not enter it.
        rotation_ = parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
        marked_ = false;  // the parent's Rotation() has done the same above
    }
    return rotation_;
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

// Multiplies the scales axis by axis and ignores rotations between the levels: parent (2, 1, 1)
// and local (3, 1, 1) give (6, 1, 1) however the child is turned. It is worked out on every call
// and has no cache.
glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1.0f)) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the local one is the parent's inverse times the world
    // one.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // SetPosition then SetRotation, with the subtree marked once for the one change.
    localPosition_ = parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1.0f)) : position;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
    MarkDirty();
}

void Transform::SetForward(const glm::vec3& forward) { SetRotation(LookRotation(forward)); }

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        const glm::mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
        // MarkDirty need not set this flag: WorldToLocal always calls LocalToWorld first, and a
        // stale matrix sets it here.
        inverseDirty_ = true;
        marked_ = false;  // the parent's LocalToWorld() has done the same above
    }
    return localToWorld_;
}

const glm::mat4& Transform::WorldToLocal() const {
    // Kept while the world matrix stands: a still parent's serves all its moving children.
    const glm::mat4& localToWorld = LocalToWorld();
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(localToWorld);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 0.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // The right-hand factor applies first, so the delta turns about the object's own axes;
        // with the delta on the left, below, it turns about the world's.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    // A zero axis has no direction, and normalising it would divide by zero.
    if (glm::length(axis) <= 0.0f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    // The offset is turned but not scaled in Self space: an object with scale 2 moved by (0, 0, 1)
    // travels one world unit along its forward axis.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 forward = target - Position();
    // This is the squared distance, so a target within about 1e-6 units gives no usable direction
    // and the rotation stays as it is.
    if (glm::dot(forward, forward) <= 1e-12f) return;
    SetRotation(LookRotation(forward, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        ReportMisuse("SetParent would make \"" + owner_.Name() + "\" its own ancestor");
        return;
    }
    // The world values and the former root must be read before the link changes, as they depend on
    // the old parent chain. Position() also clears marked_, without which the MarkDirty below
    // could return early.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    SceneObject& formerRoot = Root().Object();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        localPosition_ = parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(worldPosition, 1.0f)) : worldPosition;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRotation) : worldRotation;
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // Dividing undoes what LossyScale multiplies: world scale 6 under a parent of 2 becomes
        // local 3. On an axis where the parent's scale is zero the world value is stored as it is.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    // Needed even when the local values stay, since the world pose now follows another parent. It
    // also keeps the rule that a marked parent's children are marked.
    MarkDirty();
    owner_.OnParentChanged(formerRoot);
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->owner_.Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so if the rest of the path is not found under this one, the
        // search goes on with the next.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform is not its own child here, which is why SetParent tests for itself separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

std::uint64_t Transform::Version() const {
    // Without this a later change would stop at marked_ and leave the number alone. From 4, two
    // changes unread give 5; after reading 5, the next change gives 6.
    MarkSeen();
    return version_;
}

void Transform::MarkSeen() const {
    // Stopping at the first unmarked transform is enough: a marked one's children are all marked,
    // so nothing above an unmarked one can be marked.
    for (const Transform* t = this; t && t->marked_; t = t->parent_) t->marked_ = false;
}

void Transform::MarkDirty() {
    if (marked_) return;
    marked_ = true;
    dirty_ = true;
    rotationDirty_ = true;
    positionDirty_ = true;
    ++version_;
    for (Transform* child : children_) child->MarkDirty();
}

// Keeps the order of the other siblings and leaves the child's own parent_ for SetParent to set.
void Transform::RemoveChild(Transform* child) { std::erase(children_, child); }

}  // namespace gf
