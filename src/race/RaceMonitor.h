#pragma once

#include <memory>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class RaceProgress;
class SceneObject;
class TrackLayout;
class VehicleControl;

/// Watches one car for the race report while it races (until its finish is counted): how long
/// it has been off the track (beyond the asphalt and its shoulders), the longest such spell,
/// and whether it has ever rolled over.
/// A rival whose finish is counted retires to a layer that meets the track but no car. A rival
/// stuck (nearly still, or off the track) for kRescueSeconds is put back on the track by the
/// race marshals: on the centreline where it left it, facing the driving direction. The player's
/// car is the player's to free (its reset button) unless it has landed beyond the walls, where
/// no car can drive back from: then the marshals fetch it too.
/// It also follows how far the car has come along the track, counted from the finish line
/// (each lap adds one track length): the true order of the race, whatever the checkpoints say.
/// Observables, per car name N: "cars/N/offTrackSeconds" (the longest spell so far),
/// "cars/N/rolledOver", "cars/N/travelled" (metres).
class RaceMonitor final : public Component {
public:
    /// Past the shoulders by more than this (metres) counts as off the track.
    static constexpr float kOffTrackMargin = 1.0f;
    /// A car whose up axis points this little upward has rolled over.
    static constexpr float kRolledUpY = 0.2f;
    /// Speed (speed units) below which a car counts as stuck, and for how long a rival may be.
    static constexpr float kStuckSpeed = 3.0f;
    static constexpr float kRescueSeconds = 3.0f;

    std::shared_ptr<const TrackLayout> layout;

    void OnStart() override;
    void OnPhysicsStep() override;

    float LongestOffTrack() const { return longestOffTrack_; }
    bool RolledOver() const { return rolledOver_; }
    /// Metres along the track from the finish line to where the car is, over all its laps.
    float Travelled() const { return travelled_; }

private:
    static void Retire(SceneObject& object);
    /// Counts how long the car has been stuck and puts it back on the track when it is time.
    void Marshal(bool offTrack);

    Ref<RaceProgress> raceProgress_;
    Ref<VehicleControl> car_;
    bool retired_ = false;
    float progress_ = 0.0f;
    float travelled_ = 0.0f;
    float offTrack_ = 0.0f;
    float longestOffTrack_ = 0.0f;
    float stuck_ = 0.0f;
    bool rolledOver_ = false;
};

}  // namespace gf
