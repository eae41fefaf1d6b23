/*
 * Builds the world that the seat tests share and reads results back from it. The constructor
 * installs services and ground; BuildSeat then adds cars, camera and HUD and runs one frame, so
 * choices that set-up reads must be written before that call. The remaining helpers step time or
 * turn lookups into plain values, with a fallback where nothing is found.
 */
#include "vehicle/seat/SeatFixture.h"

#include "content/EngineSetup.h"
#include "content/hud/GameplayHud.h"
#include "content/vehicle/CarBuilder.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/RunContext.h"

namespace gf::test {

SeatFixture::SeatFixture() {
    context_.ForgetRecords();
    InstallEngineServices(world_);
    physics_ = &world_.EmplaceService<PhysicsWorld>();
    input_ = world_.GetService<Input>();
    observables_ = world_.GetService<Observables>();
    SceneObject& ground = world_.CreateObject("Ground");
    ground.SetTag("street");
    // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(glm::vec3(1000.0f, 1.0f, 1000.0f));
}

SeatFixture::~SeatFixture() { context_.ForgetRecords(); }

// Meant to be called once per test: a second call would append to cars_ and create another camera.
void SeatFixture::BuildSeat(int carCount) {
    {
        // The inner scope ends the guard before Frames(1), so the first frame sees the finished
        // scene with the camera's car lists filled in.
        World::BuildGuard guard(world_);
        for (int i = 0; i < carCount; ++i) {
            CarSpawn spawn;
            spawn.name = "PlayerCar" + std::to_string(i);
            spawn.tag = "Player";
            spawn.position = {10.0f * static_cast<float>(i), kRideHeight, 0.0f};
            spawn.controlMode = ControlMode::touch;
            SceneObject& car = BuildCar(world_, CarTuning{}, spawn);
            car.AddComponent<Car_Rank_Manager>();
            car.AddComponent<SeatMessageLog>();
            cars_.emplace_back(car);
        }
        SceneObject& cameraObject = world_.CreateObject("Main Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.AddComponent<Camera>();
        VehicleCamera& camera = cameraObject.AddComponent<VehicleCamera>();
        camera.Player_Cars = cars_;
        camera.Cars_ = cars_;
        BuildGameplayHud(world_, camera);
        camera_ = camera;
    }
    Frames(1);
}

void SeatFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) world_.RunFrame(kFrame);
}

void SeatFixture::FrozenFrame() {
    world_.GetTime().SetTimeScale(0.0f);
    world_.RunFrame(kFrame);
    // The scale is set to 1, not to whatever it was before the call.
    world_.GetTime().SetTimeScale(1.0f);
}

bool SeatFixture::Shown(std::string_view path) const {
    const SceneObject* object = world_.FindPath(path);
    // A path that matches nothing also reads as not shown, so a false result does not prove that
    // the object exists.
    return object && object->ActiveInHierarchy();
}

std::string SeatFixture::ObservedText(std::string_view name) const {
    const auto value = observables_->Read(name);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "<missing>";
}

double SeatFixture::ObservedNumber(std::string_view name) const {
    const auto value = observables_->Read(name);
    // An absent name and a value that is neither double nor int both give -9999; an int is widened
    // to double.
    if (!value) return -9999.0;
    if (const auto* number = std::get_if<double>(&*value)) return *number;
    if (const auto* whole = std::get_if<int>(&*value)) return *whole;
    return -9999.0;
}

}  // namespace gf::test
