#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class RigidBody;

/// An arcade roll assist on a car's body: beyond `freeTilt` degrees of lean it turns the body
/// back toward upright with an angular acceleration that grows with the extra lean, and damps
/// the roll and pitch rate, so a car knocked onto two wheels by another comes back down instead
/// of going over. Within the free tilt it does nothing, so ordinary driving never feels it; a
/// car already on its side or roof is left to the reset.
class RollStabilizer final : public Component {
public:
    float freeTilt = 25.0f;   ///< degrees of lean left alone
    float maxTilt = 100.0f;   ///< beyond this lean (on its side or roof) the assist lets go
    float stiffness = 40.0f;  ///< rad/s² of righting per radian of extra lean
    float damping = 6.0f;     ///< 1/s on the roll and pitch rate while leaning too far

    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    /// The height of the body's up axis above which it leans less than freeTilt for sure, so
    /// the step can stop without working out the lean; kept while freeTilt stays the same.
    float UprightAbove();

    static constexpr float kNever = 2.0f;  // an up axis is never this high
    Ref<RigidBody> body_;
    float uprightFor_ = -1.0f;  // the freeTilt uprightAbove_ was worked out for
    float uprightAbove_ = kNever;
};

}  // namespace gf
