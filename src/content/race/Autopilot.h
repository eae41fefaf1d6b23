#pragma once

#include <memory>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerDriver.h"
#include "race/AiDriveDecision.h"

namespace gf {

class SceneObject;
class VehicleControl;

/// Drives the player's car the way a player would: it decides steering and throttle with the AI
/// driver's computation toward `target` (a racing-line tracker ahead of the car) and then holds
/// and lets go of the HUD's own steering and pedal buttons with simulated fingers. The car thus
/// runs through the whole on-screen input path. Partial inputs become the share of frames a
/// button is held.
class Autopilot : public Component {
public:
    /// Steering error that makes a finger go onto a steering button.
    static constexpr float kSteerDeadband = 0.06f;

    Ref<SceneObject> target;
    VehiclAIControlSettings settings;

    void OnCreated() override;
    void OnUpdate() override;
    void OnDisabled() override;

private:
    void Hold(const char* path, bool held);

    std::unique_ptr<PointerDriver> fingers_;
    Ref<VehicleControl> car_;
    float randomPerlin_ = 0.0f;
    float throttleDebt_ = 0.0f;
};

}  // namespace gf
