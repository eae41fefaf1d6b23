/*
 * Builds the small world in which the progress tests run: numbered checkpoints on a line, cars,
 * triggers and, on request, a race controller and a rank label. SetUp makes the checkpoints and
 * the barrier inbox that WireTrack later hands to every car, so it has to run before a car is
 * added. The objects belong to the world, and the rigs only hold pointers to the parts that tests
 * inspect. Nothing added here has started until Frames advances the world.
 */
#include "race/progress/ProgressFixture.h"

#include <variant>

#include "core/GameManager.h"
#include "core/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/RunContext.h"
#include "race/CheckPointScript.h"
#include "race/LevelManager.h"
#include "vehicle/VehicleCamera.h"

namespace gf::test {
namespace {
// Checkpoint n sits at z = n × kSpacing.
constexpr float kSpacing = 20.0f;
}  // namespace

void ProgressFixture::SetUp() {
    context_.ForgetRecords();
    observables_ = &world_.EmplaceService<Observables>();
    // Fifteen entries make a checkpoint's number its index; number 14, the last, sits at z = 280.
    checkPoints_.resize(15);
    for (int n = 1; n <= 14; ++n) {
        SceneObject& point = world_.CreateObject("CheckPoint" + std::to_string(n));
        point.GetTransform().SetPosition({0.0f, 0.0f, n * kSpacing});
        checkPoints_[n] = point;
    }
    barrierInbox_ = &world_.CreateObject("BarrierInbox").AddComponent<ProgressInbox>();
}

void ProgressFixture::TearDown() { context_.ForgetRecords(); }

Collider& ProgressFixture::Trigger(std::string_view tag, int checkVal) {
    // These trigger objects are separate from the checkpoint objects made in SetUp, even where the
    // names match. They stay at the origin unless moved, while a car's distance is measured to the
    // objects in its checkpoint array.
    SceneObject& object = world_.CreateObject(std::string(tag) + (checkVal > 0 ? std::to_string(checkVal) : ""));
    object.SetTag(std::string(tag));
    if (checkVal > 0) object.AddComponent<CheckPoint_Script>().Check_Val = checkVal;
    auto& collider = object.AddComponent<BoxCollider>(glm::vec3(10.0f, 4.0f, 1.0f));
    collider.SetTrigger(true);
    return collider;
}

Collider& ProgressFixture::DirectionMarker(float yawDegrees) {
    Collider& marker = Trigger("Direction");
    // A newly added car is not turned, so this yaw is also the angle between the car and the
    // marker.
    marker.GetTransform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
    return marker;
}

void ProgressFixture::WireTrack(RaceProgress& car, int totalLaps) {
    car.Total_Lap = totalLaps;
    car.CheckPoint_array = checkPoints_;
    // Every car gets the same inbox, so a test that must tell senders apart has to clear it
    // between them.
    car.Level_Manager = barrierInbox_->Object();
}

PlayerRig& ProgressFixture::AddPlayer(int totalLaps, bool withRanking) {
    SceneObject& car = world_.CreateObject("PlayerCar");
    car.SetTag("Player");
    auto& record = car.AddComponent<Car_Rank_Manager>();
    record.Player_Car = car;
    // Sits on the same object as the record it updates. Without it Rank keeps whatever a test
    // writes.
    if (withRanking) car.AddComponent<RaceRanking>();
    auto& progress = car.AddComponent<Player_CarCollision>();
    WireTrack(progress, totalLaps);
    progress.rank_manager = record;
    SceneObject& weapons = world_.CreateObject("Weapons", &car);
    SceneObject& wrongWay = world_.CreateObject("WrongWay");
    // Starts hidden, so a test that finds it active knows the tracker switched it on.
    wrongWay.SetActive(false);
    progress.weapons = weapons;
    progress.Wrongway = wrongWay;
    // A deque leaves existing elements in place when it grows at the end, so references handed out
    // earlier stay valid. A vector could move them.
    return players_.emplace_back(PlayerRig{&progress, &record, &weapons, &wrongWay});
}

AiRig& ProgressFixture::AddAi(int totalLaps, std::string name) {
    SceneObject& car = world_.CreateObject(std::move(name));
    car.SetTag("Enemy");
    auto& inbox = car.AddComponent<ProgressInbox>();
    auto& progress = car.AddComponent<AI_CarCollision>();
    WireTrack(progress, totalLaps);
    // Because CAR is the car itself, the stop messages land in the inbox on this object, apart
    // from those sent to the weapon object.
    progress.CAR = car;
    SceneObject& weapons = world_.CreateObject("AiWeapons", &car);
    progress.weapon_ctrl = weapons;
    auto& weaponInbox = weapons.AddComponent<ProgressInbox>();
    return ais_.emplace_back(AiRig{&progress, &inbox, &weapons, &weaponInbox});
}

void ProgressFixture::AddRaceController() {
    SceneObject& controller = world_.CreateObject("GameController");
    controller.SetTag("GameController");
    controller.AddComponent<LevelManager>();
}

Text& ProgressFixture::AddRankLabel() {
    SceneObject& cameraObject = world_.CreateObject("MainCamera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.AddComponent<Camera>();
    auto& chase = cameraObject.AddComponent<VehicleCamera>();
    chase.SetEnabled(false);
    auto& label = world_.CreateObject("RankText").AddComponent<Text>();
    chase.RankText = label;
    return label;
}

void ProgressFixture::Frames(int count) {
    // The step is fixed, so 60 calls are one second of game time however fast the test runs.
    for (int i = 0; i < count; ++i) world_.RunFrame(kFrame);
}

double ProgressFixture::Observed(std::string_view name) const {
    const auto value = observables_->Read(name);
    if (!value) {
        // Records the failure without ending the test; the 0 returned below can then never make a
        // misspelt name pass a check for 0.
        ADD_FAILURE() << "no observable " << name;
        return 0.0;
    }
    return std::visit(
        [](const auto& v) -> double {
            // A string has no cast to double, so this branch must be chosen at compile time. Text
            // reads as 0 without a failure, so only numbers and flags are worth checking here.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return 0.0;
            } else {
                return static_cast<double>(v);
            }
        },
        *value);
}

}  // namespace gf::test
