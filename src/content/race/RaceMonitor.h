#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace gf {

class SceneObject;
class TrackLayout;

/// Watches one car for the race report while it races (until its finish is counted): how long
/// it has been off the track (beyond the asphalt and its shoulders), the longest such spell,
/// and whether it has ever rolled over.
/// A rival whose finish is counted retires to a layer that meets the track but no car.
/// Observables, per car name N: "cars/N/offTrackSeconds" (the longest spell so far),
/// "cars/N/rolledOver".
class RaceMonitor : public Component {
public:
    /// Past the shoulders by more than this (metres) counts as off the track.
    static constexpr float kOffTrackMargin = 1.0f;
    /// A car whose up axis points this little upward has rolled over.
    static constexpr float kRolledUpY = 0.2f;

    std::shared_ptr<const TrackLayout> layout;

    void OnStart() override;
    void OnPhysicsStep() override;

    float LongestOffTrack() const { return longestOffTrack_; }
    bool RolledOver() const { return rolledOver_; }

private:
    static void Retire(SceneObject& object);

    bool retired_ = false;
    float progress_ = 0.0f;
    float offTrack_ = 0.0f;
    float longestOffTrack_ = 0.0f;
    bool rolledOver_ = false;
};

}  // namespace gf
