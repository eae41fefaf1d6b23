#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Handle.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

namespace gf {

// The records a car's scene content fills in for its VehicleControl. Object references are
// handles: the visible wheels, lights, sources and particle systems belong to the car's content.

/// The four visible wheels and which axles drive.
struct ConnectWheel {
    bool frontWheelDrive = true;
    Ref<SceneObject> frontRight;
    Ref<SceneObject> frontLeft;
    bool backWheelDrive = true;
    Ref<SceneObject> backRight;
    Ref<SceneObject> backLeft;
};

/// What every wheel collider of the car is given at set-up.
struct WheelSetting {
    float Radius = 0.4f;     ///< m
    float Weight = 1000.0f;  ///< wheel mass, kg
    float Distance = 0.2f;   ///< suspension travel, m
};

struct CarWheels {
    ConnectWheel wheels;
    WheelSetting setting;
};

/// Lights faded in and out by the brake and reverse rules.
struct CarLights {
    std::vector<Ref<Light>> brakeLights;
    std::vector<Ref<Light>> reverseLights;
};

/// The car's engine layers and one-off sounds.
struct CarSounds {
    Ref<AudioSource> IdleEngine;
    Ref<AudioSource> LowEngine;
    Ref<AudioSource> HighEngine;
    Ref<AudioSource> nitro;
    Ref<AudioSource> switchGear;
};

/// Effect templates and the boost exhaust.
struct CarParticles {
    /// Recipe of the per-wheel effect object (it must carry a ParticleSystem); optional.
    std::shared_ptr<const Template> brakeParticlePerfab;
    Ref<ParticleSystem> shiftParticle1;
    Ref<ParticleSystem> shiftParticle2;
};

/// One surface kind under the wheels, matched by the ground collider's tag.
struct HitGround {
    std::string tag = "street";
    /// Rolling over it faster than speed 5 throws particles and plays the rolling clip.
    bool grounded = false;
    AudioClipPtr brakeSound;     ///< skidding and braking
    AudioClipPtr groundSound;    ///< rolling
    glm::vec4 brakeColor{1.0f};  ///< start colour of the wheel's particles here
};

/// The car's tuning.
struct CarSetting {
    /// Editor aid only (a box and the centre of mass drawn outside play); no effect in the game.
    bool showNormalGizmos = false;
    /// Optional steering-wheel model, turned with the steering.
    Ref<SceneObject> carSteer;
    std::vector<HitGround> hitGround;
    /// Camera viewpoints for the chase camera.
    std::vector<Ref<SceneObject>> cameraSwitchView;
    float springs = 25000.0f;
    float dampers = 1500.0f;
    float carPower = 120.0f;                   ///< engine torque factor
    float shiftPower = 150.0f;                 ///< engine torque factor while boosting
    float brakePower = 8000.0f;                ///< brake torque per braked wheel
    glm::vec3 shiftCentre{0.0f, -0.8f, 0.0f};  ///< centre of mass, body-local, set every step
    /// Front-wheel steer limit in degrees, and the speed divisor of the steering reduction.
    float maxSteerAngle = 25.0f;
    float shiftDownRPM = 1500.0f;
    float shiftUpRPM = 2500.0f;  ///< also the top of the engine pitch range
    float idleRPM = 500.0f;
    float stiffness = 2.0f;  ///< base tyre friction stiffness
    bool automaticGear = true;
    /// Gear ratios; index 0 is reverse (negative). At least two entries.
    std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
    float LimitBackwardSpeed = 60.0f;  ///< no drive torque in gear 0 at or above this speed
    float LimitForwardSpeed = 220.0f;  ///< no drive torque in forward gears at or above this speed
};

}  // namespace gf
