#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/vehicle/CarTuning.h"
#include "platform/scene/Template.h"
#include "vehicle/ControlMode.h"

namespace gf {

class SceneObject;
class World;

/// Where and how one car enters the scene.
struct CarSpawn {
    std::string name = "Car";
    std::string tag = "Untagged";  ///< "Player", "Enemy" (its wheel colliders go to layer 15) …
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    ControlMode controlMode = ControlMode::simple;
    bool activeControl = true;
    SceneObject* parent = nullptr;
};

/// Builds a whole car from its tuning and returns its root:
///   root (tag, RigidBody of the tuning's mass that never sleeps, VehicleControl)
///     "Body"                    one BoxCollider per body box
///     "WheelFR" "WheelFL" "WheelRR" "WheelRL"   visible wheels at the tuning's positions
///     "BrakeLightL/R", "ReverseLightL/R"         point lights at the rear, off
///     "IdleEngine" "LowEngine" "HighEngine"      looping engine layers (playing)
///     "Nitro" "SwitchGear"      boost loop and gear clunk (silent until used)
///     "Exhaust1" "Exhaust2"     boost exhaust particles (rate 0)
///     "CameraView0" "CameraView1"               chase-camera viewpoints
///     "Paint" and a "Tyre" under each wheel       the drawn body and wheels
/// and a RollStabilizer on the root.
/// The car sound clips are synthesized into the world's AudioSystem library if missing; a
/// world without an AudioSystem gets sources without clips. The wheel colliders are created by
/// the VehicleControl once the car is complete. Inside a scene build (or the caller's own
/// World::BuildGuard) the hooks wait, so the caller may still change the car's fields.
SceneObject& BuildCar(World& world, const CarTuning& tuning, const CarSpawn& spawn);

/// The recipe of a wheel's dust and smoke: one ParticleSystem, emission off.
std::shared_ptr<const Template> WheelEffectTemplate();

}  // namespace gf
