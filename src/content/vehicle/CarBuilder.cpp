/*
 * Assembles a complete car in a World from a CarTuning and a CarSpawn, and hands back its root
 * object. BuildCar runs the steps in order: rigid body and colliders, VehicleControl with its
 * settings, wheels, lights, sounds and particles, then the drawn look and the RollStabilizer. The
 * Add helpers create child objects, and most of them store references to these in the
 * VehicleControl, which is the state they share. Lights and exhausts are placed from the extent of
 * the collider boxes, so they follow the tuning's body. The wheels and lights must exist before
 * AddCarLooks, which finds them by name.
 */
#include "content/vehicle/CarBuilder.h"

#include <algorithm>

#include "content/audio/CarSoundClips.h"
#include "content/vehicle/CarLooks.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "vehicle/RollStabilizer.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {

// The boost's blue flame from the exhausts, emitted while boosting.
const ParticleSettings kBoostFlame{
    .main = {.startColor = {0.4f, 0.6f, 1.0f, 0.8f}, .startSize = 0.3f, .startSpeed = 6.0f, .startLifetime = 0.3f},
    .emission = {.rateOverTime = 0.0f},
    .shape = {.angle = 8.0f, .radius = 0.05f},
};
// Dust and tyre smoke thrown up by a skidding wheel; it drifts up a little. Off until a
// wheel slips.
const ParticleSettings kWheelDust{
    .main =
        {.startSize = 0.7f, .startSpeed = 1.5f, .startLifetime = 1.2f, .maxParticles = 200, .gravityModifier = -0.05f},
    .emission = {.enabled = false, .rateOverTime = 40.0f},
    .shape = {.angle = 35.0f, .radius = 0.2f},
};

constexpr float kBodyFriction = 0.05f;

/// The rear face, half width and lamp height of the body, from its boxes.
struct BodyExtent {
    // Lowest z reached by a box; z points forward, so this is the rearmost face.
    float rearZ = 0.0f;
    float halfWidth = 0.0f;
    // Centre height of the first box alone, so the order of the boxes in the tuning matters here.
    float lampY = 0.0f;
};

// Scans the boxes once. With the default tuning the first box gives rearZ 0 - 4.2 / 2 = -2.1,
// halfWidth 0.9 and lampY 0.05; the cabin box reaches back only to -1.35 and is 0.75 half wide, so
// it changes nothing.
BodyExtent ExtentOf(const std::vector<BodyBox>& boxes) {
    // front() needs at least one box, so a tuning without boxes gets the extent of a plausible
    // body instead.
    if (boxes.empty()) return {-2.0f, 0.9f, 0.55f};
    BodyExtent extent{boxes.front().center.z - boxes.front().size.z / 2.0f, 0.0f, boxes.front().center.y};
    for (const BodyBox& box : boxes) {
        extent.rearZ = std::min(extent.rearZ, box.center.z - box.size.z / 2.0f);
        extent.halfWidth = std::max(extent.halfWidth, box.size.x / 2.0f);
    }
    return extent;
}

SceneObject& Child(World& world, SceneObject& parent, const char* name, const glm::vec3& local) {
    SceneObject& child = world.CreateObject(name, &parent);
    child.GetTransform().SetLocalPosition(local);
    return child;
}

// Creates the light dark in two ways, zero intensity and disabled, so both have to change before
// it shines.
Ref<Light> AddLamp(World& world, SceneObject& car, const char* name, const glm::vec3& local, const glm::vec3& color) {
    auto& light = Child(world, car, name, local).AddComponent<Light>();
    light.color = color;
    light.intensity = 0.0f;
    light.range = 4.0f;
    light.SetEnabled(false);
    return light;
}

// Gives null when there is no library or the name is empty; AddSource and AddSurfaces pass that
// null on, so the source or surface entry is still made.
AudioClipPtr FindClip(AudioClipLibrary* clips, const std::string& name) {
    return clips && !name.empty() ? clips->Find(name) : nullptr;
}

/// One of the car's sources: looping engine layers play from the start, the rest wait.
struct SourceSpec {
    const char* name;
    // A reference, so a spec must not outlive the string it was made from; AddSounds uses each
    // spec within a single call.
    const std::string& clip;
    bool loop;
    bool playing;
    float volume;
};

// Puts the source on its own child at the car's origin, fully spatial, so its sound comes from the
// car as it moves.
Ref<AudioSource> AddSource(World& world, SceneObject& car, const SourceSpec& spec, AudioClipLibrary* clips) {
    auto& source = Child(world, car, spec.name, {}).AddComponent<AudioSource>(FindClip(clips, spec.clip));
    source.SetLoop(spec.loop);
    source.SetPlayOnAwake(spec.playing);
    source.SetVolume(spec.volume);
    source.SetSpatialBlend(1.0f);
    source.SetMaxDistance(80.0f);
    return source;
}

Ref<ParticleSystem> AddExhaust(World& world, SceneObject& car, const char* name, const glm::vec3& local) {
    SceneObject& object = Child(world, car, name, local);
    object.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // blow backwards
    return object.AddComponent<ParticleSystem>().Apply(kBoostFlame);
}

void AddBody(World& world, SceneObject& car, const CarTuning& tuning) {
    auto& body = car.AddComponent<RigidBody>();
    body.SetMass(tuning.mass);
    body.SetNeverSleep(true);
    SceneObject& shell = world.CreateObject("Body", &car);
    // Slippery panels: cars rubbing sides slide past instead of lifting each other over.
    for (const BodyBox& box : tuning.bodyBoxes)
        shell.AddComponent<BoxCollider>(box.size, box.center).SetFriction(kBodyFriction);
}

// Creates bare wheel objects and records them in the control. AddCarLooks later looks up these
// exact names to hang tyres and hub caps on, and skips a wheel it cannot find, so a renamed wheel
// would go undrawn.
void AddWheels(World& world, SceneObject& car, const CarTuning& tuning, VehicleControl& control) {
    ConnectWheel& wheels = control.carWheels.wheels;
    wheels.frontRight = Child(world, car, "WheelFR", tuning.frontRight);
    wheels.frontLeft = Child(world, car, "WheelFL", tuning.frontLeft);
    wheels.backRight = Child(world, car, "WheelRR", tuning.backRight);
    wheels.backLeft = Child(world, car, "WheelRL", tuning.backLeft);
    wheels.frontWheelDrive = tuning.frontWheelDrive;
    wheels.backWheelDrive = tuning.backWheelDrive;
    control.carWheels.setting = tuning.wheelSetting;
}

void AddLights(World& world, SceneObject& car, const BodyExtent& extent, VehicleControl& control) {
    // Lights sit 0.25 m in from the sides: 0.9 - 0.25 = 0.65 for the default body. The clamp puts
    // both on the centre line for a body under 0.5 m wide, where a negative x would swap left and
    // right.
    const float x = std::max(extent.halfWidth - 0.25f, 0.0f);
    const float z = extent.rearZ - 0.05f;
    const glm::vec3 red{1.0f, 0.05f, 0.02f};
    const glm::vec3 white{1.0f, 1.0f, 0.95f};
    control.carLights.brakeLights = {AddLamp(world, car, "BrakeLightL", {-x, extent.lampY, z}, red),
                                     AddLamp(world, car, "BrakeLightR", {x, extent.lampY, z}, red)};
    // Reverse lights sit 0.2 m further in than the brake lights, at x = -0.45 and 0.45 for the
    // default body.
    control.carLights.reverseLights = {AddLamp(world, car, "ReverseLightL", {-x + 0.2f, extent.lampY, z}, white),
                                       AddLamp(world, car, "ReverseLightR", {x - 0.2f, extent.lampY, z}, white)};
}

void AddSounds(World& world, SceneObject& car, const CarSoundTuning& names, AudioClipLibrary* clips,
               VehicleControl& control) {
    CarSounds& sounds = control.carSounds;
    sounds.IdleEngine = AddSource(world, car, {"IdleEngine", names.IdleEngine, true, true, 1.0f}, clips);
    // The low and high layers already run but at volume 0, so at the start the idle layer alone is
    // heard and the others can be faded in without starting them.
    sounds.LowEngine = AddSource(world, car, {"LowEngine", names.LowEngine, true, true, 0.0f}, clips);
    sounds.HighEngine = AddSource(world, car, {"HighEngine", names.HighEngine, true, true, 0.0f}, clips);
    sounds.nitro = AddSource(world, car, {"Nitro", names.nitro, true, false, 0.0f}, clips);
    sounds.switchGear = AddSource(world, car, {"SwitchGear", names.switchGear, false, false, 1.0f}, clips);
}

// Turns the surfaces' clip names into clips. Clearing first drops entries that came with the
// copied CarSetting, so the list matches the tuning's surfaces one to one and in order.
void AddSurfaces(const std::vector<SurfaceTuning>& surfaces, AudioClipLibrary* clips, CarSetting& setting) {
    setting.hitGround.clear();
    for (const SurfaceTuning& surface : surfaces) {
        setting.hitGround.push_back({surface.tag, surface.grounded, FindClip(clips, surface.brakeSound),
                                     FindClip(clips, surface.groundSound), surface.brakeColor});
    }
}

}  // namespace

std::shared_ptr<const Template> WheelEffectTemplate() {
    // Built on the first call and shared from then on, so cars hold the same constant recipe; the
    // lambda sets up the root of each object made from it.
    static const auto recipe = std::make_shared<const Template>(
        Template{"WheelParticle", "Untagged", [](SceneObject& root) {
                     root.AddComponent<ParticleSystem>().Apply(kWheelDust);
                     root.GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // cone opens upwards
                 }});
    return recipe;
}

SceneObject& BuildCar(World& world, const CarTuning& tuning, const CarSpawn& spawn) {
    // Lives until the function returns, so the hooks of the components added below do not run on a
    // half-filled car.
    World::BuildGuard guard(world);
    AudioClipLibrary* clips = nullptr;
    if (auto* audio = world.GetService<AudioSystem>()) {
        clips = &audio->Clips();
        // The clips must be in the library before AddSurfaces and AddSounds look them up by name.
        AddCarSoundClips(*clips);
    }

    SceneObject& car = world.CreateObject(spawn.name, spawn.parent);
    car.SetTag(spawn.tag);
    car.GetTransform().SetPositionAndRotation(spawn.position, spawn.rotation);
    AddBody(world, car, tuning);

    auto& control = car.AddComponent<VehicleControl>();
    control.controlMode = spawn.controlMode;
    control.activeControl = spawn.activeControl;
    // Copies the whole setting, so it has to precede AddSurfaces and the camera views, which write
    // into this copy and would otherwise be overwritten.
    control.carSetting = tuning.setting;
    control.efficiencyTable = tuning.efficiencyTable;
    control.efficiencyTableStep = tuning.efficiencyTableStep;
    AddSurfaces(tuning.surfaces, clips, control.carSetting);
    AddWheels(world, car, tuning, control);

    const BodyExtent extent = ExtentOf(tuning.bodyBoxes);
    AddLights(world, car, extent, control);
    AddSounds(world, car, tuning.sounds, clips, control);
    // Right-hand exhaust, below the lamps and just behind the rear face: (0.35, -0.2, -2.2) for
    // the default body. The second exhaust mirrors x.
    const glm::vec3 exhaust{0.35f, extent.lampY - 0.25f, extent.rearZ - 0.1f};
    control.carParticles.brakeParticlePerfab = WheelEffectTemplate();
    control.carParticles.shiftParticle1 = AddExhaust(world, car, "Exhaust1", exhaust);
    control.carParticles.shiftParticle2 = AddExhaust(world, car, "Exhaust2", {-exhaust.x, exhaust.y, exhaust.z});
    control.carSetting.cameraSwitchView = {Child(world, car, "CameraView0", {0.0f, 2.3f, -6.5f}),
                                           Child(world, car, "CameraView1", {0.0f, 1.4f, 0.4f})};
    AddCarLooks(world, car, tuning);
    car.AddComponent<RollStabilizer>();
    return car;
}

}  // namespace gf
