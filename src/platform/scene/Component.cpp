/*
 * Forwards a component's requests to its owner and the owner's world, so the owner must be set
 * before any of these calls. Delayed calls and sequences go to the world's scheduler together with
 * this component, which the cancelling methods pass again to name whose work to end.
 */
#include "platform/scene/Component.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

World& Component::GetWorld() const { return owner_->GetWorld(); }

RunContext& Component::Context() const { return owner_->GetWorld().Context(); }

void Component::SetEnabled(bool enabled) {
    // Setting the current value again doesn't notify the world.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Comes after the flag is stored, so the world sees the new state.
    owner_->GetWorld().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

void Component::InvokeRepeating(std::function<void()> call, double delay, double period) {
    GetWorld().GetScheduler().Invoke(*this, std::move(call), delay, period);
}

void Component::CancelInvokes() { GetWorld().GetScheduler().CancelInvokes(*this); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetWorld().GetScheduler().Start(*this, std::move(sequence));
}

void Component::StopAllSequences() { GetWorld().GetScheduler().StopSequences(*this); }

}  // namespace gf
