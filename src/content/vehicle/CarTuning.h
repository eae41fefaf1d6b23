#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/audio/CarSoundClips.h"
#include "content/vehicle/CarShape.h"
#include "vehicle/CarRecords.h"
#include "vehicle/VehicleControl.h"

namespace gf {

/// One box of the car body, in the car's own frame.
struct BodyBox {
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
};

/// A drawn-only part of the body (spoiler, bull bar, scoop): no collider, no mass.
struct BodyKitPart {
    enum class Finish { Paint, Trim, Chrome, Glass, Lamp };
    glm::vec3 size{0.1f};
    glm::vec3 center{0.0f};
    Finish finish = Finish::Paint;
};

/// A surface entry as data: clips by name in the clip library.
struct SurfaceTuning {
    std::string tag = "street";
    bool grounded = false;
    std::string brakeSound = car_clips::kSkid;
    std::string groundSound = car_clips::kRolling;
    glm::vec4 brakeColor{0.85f, 0.85f, 0.85f, 0.6f};
};

/// Clip names for the car's sources.
struct CarSoundTuning {
    std::string IdleEngine = car_clips::kEngineIdle;
    std::string LowEngine = car_clips::kEngineLow;
    std::string HighEngine = car_clips::kEngineHigh;
    std::string nitro = car_clips::kNitro;
    std::string switchGear = car_clips::kGearSwitch;
};

/// Everything that gives one car its character: body, wheel layout, the controller's tuning
/// and its sounds. Each field starts at the controller's default; data/cars/*.json overrides
/// what it names (see CarTuningLoader).
struct CarTuning {
    std::string name = "default";

    float mass = 1500.0f;  ///< kg
    /// The body's frame has its origin about 0.6 m above the ground at rest, so the centre
    /// of mass at shiftCentre (0, −0.8, 0) lies just below the tyres' contact line.
    std::vector<BodyBox> bodyBoxes{{{1.8f, 0.7f, 4.2f}, {0.0f, 0.05f, 0.0f}},
                                   {{1.5f, 0.5f, 2.1f}, {0.0f, 0.65f, -0.3f}}};

    /// Visible wheel centres (and wheel collider origins), body-local.
    glm::vec3 frontRight{0.8f, -0.15f, 1.35f};
    glm::vec3 frontLeft{-0.8f, -0.15f, 1.35f};
    glm::vec3 backRight{0.8f, -0.15f, -1.3f};
    glm::vec3 backLeft{-0.8f, -0.15f, -1.3f};
    bool frontWheelDrive = true;
    bool backWheelDrive = true;
    WheelSetting wheelSetting;

    /// The numeric part of the controller's tuning (its object references stay empty here).
    CarSetting setting;
    std::array<float, VehicleControl::kBands> efficiencyTable = VehicleControl::kDefaultEfficiencyTable;
    float efficiencyTableStep = 250.0f;

    std::vector<SurfaceTuning> surfaces{SurfaceTuning{}};
    CarSoundTuning sounds;

    /// The drawn body's outline, and parts drawn on it that give the car its own silhouette.
    CarShape shape;
    std::vector<BodyKitPart> bodyKit;

    /// Body paint, RGBA in [0, 1].
    glm::vec4 paint{0.80f, 0.12f, 0.10f, 1.0f};
};

}  // namespace gf
