#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "race/AiDriveDecision.h"

namespace gf {

/// Another car as an AI driver sees it on the road.
struct AiOtherCar {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  ///< world units per second
};

/// What an AI driver does about the traffic round it this step.
struct AiAvoidance {
    bool active = false;      ///< a car is in the way; the values below apply
    float slowdown = 1.0f;    ///< factor on the desired speed
    float pathOffset = 0.0f;  ///< sideways aim shift along the target's right axis, world units
    bool sideChosen = false;  ///< pathOffset is a move to a free side (else: hold the line)
};

/// How far ahead, how wide and how soon a car counts as being in the way.
struct AiAvoidanceSettings {
    float lookAhead = 45.0f;     ///< metres ahead along the car's nose
    float laneHalfWidth = 2.4f;  ///< a car this near sideways shares the lane (widths 1.8 m + margin)
    float carLength = 4.6f;      ///< nose to nose distance at which two cars touch
    float horizon = 2.0f;        ///< seconds to contact from which the driver starts to react
    float minGap = 4.0f;         ///< bumper gap, metres, always kept to a car ahead that is not faster
    float alongside = 2.0f;      ///< a car this far behind the nose or ahead of it counts as alongside
    float sideWidth = 3.6f;      ///< sideways distance below which a car alongside is squeezed away from
    float levelGap = 2.5f;       ///< height difference that puts a car on another level (a bridge above)
};

/// The traffic rule of the AI driver. A car ahead in the lane that the driver closes on (contact
/// within `horizon` seconds, or nearer than `minGap` and not pulling away) is passed on the free
/// side, away from it; the side is free when no other car sits in the lane there from alongside
/// to beyond the car passed. As contact nears, or when neither side is free, the driver lifts
/// toward the other car's speed. A car squeezing in alongside is moved away from, keeping speed.
/// `sideStep` is the sideways aim shift of a pass. Cars on another level are ignored.
AiAvoidance AvoidOtherCars(const AiCarState& car, std::span<const AiOtherCar> others, float sideStep,
                           const AiAvoidanceSettings& settings = {});

}  // namespace gf
