/*
 * Cleans and stores a collider's surface values and ties the collider to the physics scene through
 * the record in state_. OnAttached has to run first, because the other hooks and ShapeChanged read
 * that record. While its scene pointer is null, a change is stored and nobody is told.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ColliderState.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/World.h"

namespace gf {

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    // The finite test comes first because std::max would hand a NaN back: -1 becomes 0, infinity
    // becomes 0.6.
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : 0.6f;
    ShapeChanged();
}

// Unlike friction and bounciness, a new grip does not mark the collider dirty.
void Collider::SetGrip(float grip) { grip_ = std::isfinite(grip) ? std::clamp(grip, 0.0f, 2.0f) : 1.0f; }

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
    ShapeChanged();
}

RigidBody* Collider::AttachedRigidbody() const { return state_->scene ? detail::BodyOf(*this) : nullptr; }

void Collider::OnAttached() {
    const std::shared_ptr<BlockRecycler>& storage = GetWorld().Storage();
    state_.reset(new (*storage) detail::ColliderState(storage));
}

void Collider::OnEnabled() {
    if (detail::PhysicsScene* scene = detail::SceneFor(*this)) scene->AddCollider(*this);
}

void Collider::OnDisabled() {
    if (state_->scene) state_->scene->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (state_->scene) state_->scene->MarkDirty(*this);
}

}  // namespace gf
