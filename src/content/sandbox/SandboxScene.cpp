/*
 * Puts together the flight sandbox when its scene loads: light, ground with grids of gates and
 * towers, flyer, cameras, drone and touch controls. The flyer must come before the last three,
 * because the cameras and controls fetch its components without a check and the drone follows it.
 * The cameras and the controller are then linked, so the controller can reach both views. Gates
 * and towers are not placed here one by one: each grid object gets a recipe, a size and a spacing.
 */
#include "content/sandbox/SandboxScene.h"

#include <memory>

#include "content/mesh/MeshBuilder.h"
#include "content/mesh/MeshObject.h"
#include "content/sandbox/SandboxControls.h"
#include "content/sandbox/SandboxLooks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneLoading.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "sandbox/Character.h"
#include "sandbox/Controller.h"
#include "sandbox/FPSCamera.h"
#include "sandbox/FollowControl.h"
#include "sandbox/GridGenerator.h"
#include "sandbox/TPSCamera.h"

namespace gf {
namespace {

constexpr float kGroundSize = 2400.0f;
/// The flyer starts in line with the second column of gates, short of the first row.
constexpr glm::vec3 kFlyerStart{-20.0f, 7.0f, -60.0f};
constexpr float kFarClip = 1600.0f;
constexpr float kDodgeShiftSpeed = 20.0f;

void BuildSky(World& world) {
    SceneObject& sun = world.CreateObject("Sun");
    // A directional light depends on its rotation alone, so the sun needs no position.
    sun.GetTransform().SetEulerAngles({42.0f, 30.0f, 0.0f});
    auto& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.color = {1.0f, 0.95f, 0.86f};
    light.intensity = 2.6f;
}

void AddGrid(World& world, SceneObject& course, const char* name, std::shared_ptr<const Template> recipe,
             const glm::vec3& origin, const glm::vec3& size, float spacing) {
    SceneObject& grid = world.CreateObject(name, &course);
    // This sets the world position, so `origin` does not depend on where the course object stands.
    grid.GetTransform().SetPosition(origin);
    auto& generator = grid.AddComponent<GridGenerator>();
    generator.m_TemplateToSpawn = std::move(recipe);
    generator.m_GridSize = size;
    generator.m_SpaceBetweenObjects = spacing;
}

/// A tall slim tower with an orange cap: a landmark beyond the gates.
void BuildTower(SceneObject& root) {
    World& world = root.GetWorld();
    MeshBuilder mesh("tower");
    mesh.Box({0, 20, 0}, {4, 40, 4}, {0.55f, 0.58f, 0.64f, 1.0f});
    mesh.Box({0, 40.5f, 0}, {5, 1, 5}, {0.95f, 0.42f, 0.08f, 1.0f});
    AddMeshObject(world, root, "Look", mesh, PlainMaterial("tower", 0.7f));
    // One box covers shaft and cap: it runs from 0 to 41 and has the cap's width of 5, so it
    // stands half a metre out from the 4-wide shaft on each side.
    SceneObject& collider = world.CreateObject("Collider", &root);
    collider.GetTransform().SetLocalPosition({0, 20.5f, 0});
    collider.AddComponent<BoxCollider>(glm::vec3(5, 41, 5));
}

void BuildGate(SceneObject& root) { AddGateLooks(root.GetWorld(), root); }

void BuildCourse(World& world) {
    SceneObject& course = world.CreateObject("Course");
    AddGround(world, course, kGroundSize);
    auto gate = std::make_shared<Template>(Template{"Gate", "Untagged", BuildGate});
    auto tower = std::make_shared<Template>(Template{"Tower", "Untagged", BuildTower});
    // Four columns, 40 apart from x -60, put the second at -20, which is the flyer's starting x.
    // Change the origin or the spacing together with `kFlyerStart`.
    AddGrid(world, course, "GateGrid", gate, {-60, 0, 0}, {4, 1, 6}, 40.0f);
    AddGrid(world, course, "TowerGrid", tower, {-240, 0, 320}, {3, 1, 3}, 240.0f);
}

Camera& AddCamera(SceneObject& object, float nearClip) {
    auto& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetClipPlanes(nearClip, kFarClip);
    return camera;
}

SceneObject& BuildFlyer(World& world) {
    SceneObject& flyer = world.CreateObject("Flyer");
    flyer.SetTag("Player");
    flyer.GetTransform().SetPosition(kFlyerStart);
    auto& body = flyer.AddComponent<RigidBody>();
    body.SetMass(400.0f);
    // Bumps into a gate fade out instead of sending the flyer drifting or spinning for good.
    body.SetDrag(2.0f);
    body.SetAngularDrag(6.0f);
    // Keeps the body simulated even while it hangs still, when the physics engine could otherwise
    // put it to rest.
    body.SetNeverSleep(true);
    // Covers the fuselage only: it is 1 wide while the wings span 6.4, so a wing can pass through
    // a post without a bump.
    flyer.AddComponent<BoxCollider>(glm::vec3(1.0f, 0.9f, 4.8f));
    auto& character = flyer.AddComponent<Character>();
    // The chase camera holds its rotation through a dodge, so at the default 100 units a
    // second the flyer would leave its frame; a gentler shift keeps it in view.
    character.m_DodgeMovementSpeed = kDodgeShiftSpeed;
    // Must be added before the cameras and the on-screen controls are built, as both dereference
    // it at once.
    flyer.AddComponent<Controller>();
    AddFlyerLooks(world, flyer);
    return flyer;
}

void BuildCameras(World& world, SceneObject& flyer) {
    auto& controller = *flyer.GetComponent<Controller>();
    auto& character = *flyer.GetComponent<Character>();

    SceneObject& chase = world.CreateObject("ThirdPersonCamera");
    chase.SetTag(Camera::kMainCameraTag);
    AddCamera(chase, 0.3f);
    auto& thirdPerson = chase.AddComponent<TPSCamera>();
    thirdPerson.m_Character = character;
    // Starts the camera at its own offset from the flyer, so the first frame is not seen from the
    // world's origin.
    chase.GetTransform().SetPosition(kFlyerStart + thirdPerson.m_CharacterOffset);

    // As a child of the flyer this camera moves and turns with it, unlike the chase camera, which
    // is a root object.
    SceneObject& seat = world.CreateObject("FirstPersonCamera", &flyer);
    seat.GetTransform().SetLocalPosition({0.0f, 0.8f, 1.3f});
    // The seat is at 0.8, only 0.14 above the canopy's top at 0.66, so the near plane is much
    // closer here than the chase camera's 0.3.
    AddCamera(seat, 0.08f);
    auto& firstPerson = seat.AddComponent<FPSCamera>();

    controller.m_TPSCamera = thirdPerson;
    controller.m_FPSCamera = firstPerson;
}

void BuildDrone(World& world, SceneObject& flyer) {
    SceneObject& drone = world.CreateObject("Drone");
    // The starting height above the flyer equals `height_` below; change the two together.
    drone.GetTransform().SetPosition(kFlyerStart + glm::vec3(0.0f, 3.2f, 0.0f));
    AddDroneLooks(world, drone);
    auto& follow = drone.AddComponent<FollowControl>();
    follow.target_ = flyer;
    follow.height_ = 3.2f;
    follow.speed_ = 6.0f;
    follow.rot_speed = 3.0f;
}

}  // namespace

void BuildSandboxScene(SceneLoadContext& context) {
    World& world = context.GetWorld();
    BuildSky(world);
    BuildCourse(world);
    SceneObject& flyer = BuildFlyer(world);
    BuildCameras(world, flyer);
    BuildDrone(world, flyer);
    BuildSandboxControls(world, *flyer.GetComponent<Controller>());
}

}  // namespace gf
