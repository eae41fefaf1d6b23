#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include <glm/vec3.hpp>

#include "core/HudPaths.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerDriver.h"
#include "race/AiDriveDecision.h"
#include "race/TrafficWatch.h"

namespace gf {

class LevelManager;
class SceneObject;
class VehicleControl;

/// Drives the player's car the way a player would: it decides steering and throttle with the AI
/// driver's computation toward `target` (a racing-line tracker ahead of the car) and then holds
/// and lets go of the HUD's own steering and pedal buttons with simulated fingers. The car thus
/// runs through the whole on-screen input path. A car that stays stuck is first reset with the
/// HUD's reset button, then backed out with the reverse pedal, as a player would. It stands in
/// for an average player, who does not always see a rival coming: unless `watchTraffic` is set
/// it does not look out for the other cars as the rivals do (TrafficWatch).
class Autopilot final : public Component {
public:
    /// Steering error that makes a finger go onto a steering button.
    static constexpr float kSteerDeadband = 0.035f;
    /// Throttle decisions below this lift off the throttle; below kBrakeBelow the brake pedal goes down.
    static constexpr float kLiftBelow = 0.0f;
    static constexpr float kBrakeBelow = -0.1f;
    /// Below this speed (speed units) for kStuckSeconds of game time the car counts as stuck.
    static constexpr float kStuckSpeed = 3.0f;
    static constexpr double kStuckSeconds = 2.5;
    static constexpr double kBackOutSeconds = 2.0;
    /// Metres from the place it got stuck at which a car counts as free again.
    static constexpr float kEscapeDistance = 15.0f;

    Ref<SceneObject> target;
    VehiclAIControlSettings settings;
    /// Steer round and lift for a car in the way, as the rivals do.
    bool watchTraffic = false;

    void OnCreated() override;
    void OnUpdate() override;
    void OnDisabled() override;

private:
    /// The buttons held down to drive, in SetControls' order.
    static constexpr std::size_t kControlCount = 4;
    static constexpr std::array<const char*, kControlCount> kControlPaths = {hud::kSteerRight, hud::kSteerLeft,
                                                                             hud::kThrottle, hud::kReverse};

    void SetControls(bool right, bool left, bool throttle, bool reverse);
    void Hold(std::size_t control, bool held);
    /// Handles a stuck car; true while it is backing out and the normal driving is suspended.
    bool Recover(const VehicleControl& car, float steering);

    std::unique_ptr<PointerDriver> fingers_;
    std::array<bool, kControlCount> holding_{};  // what the fingers hold of kControlPaths
    Ref<VehicleControl> car_;
    Ref<LevelManager> controller_;
    float randomPerlin_ = 0.0f;
    TrafficWatch traffic_;
    AiWander wander_;  // the noise offset and the avoidance state between frames
    double stuckSince_ = -1.0;
    double backOutUntil_ = -1.0;
    glm::vec3 stuckAt_{0.0f};
    int attempts_ = 0;
};

}  // namespace gf
