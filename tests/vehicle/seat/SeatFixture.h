#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/CarRankManager.h"
#include "core/RaceMessages.h"
#include "core/WeaponMessages.h"
#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleControl.h"

namespace gf::test {

/// Records the dashboard's messages that reach its object (player car, the "ads" object).
class SeatMessageLog : public Component {
public:
    void Weapon(int id) { received.push_back("Switch_Selective_Weapon " + std::to_string(id)); }
    void FireDown() { received.emplace_back(kFireButtonDown.name); }
    void FireUp() { received.emplace_back(kFireButtonUp.name); }
    void ShootAuto() { received.emplace_back(kShootAuto.name); }
    void ShootWill() { received.emplace_back(kShootWill.name); }
    void ResetWeapons() { received.emplace_back(kResetWeapons.name); }
    void AiShootMode(bool on) { received.push_back(std::string("Ai_ShootMode ") + (on ? "true" : "false")); }
    void ShowNativeAd() { received.emplace_back(kShowNativeAd.name); }
    void HideNativeAd() { received.emplace_back(kHideNativeAd.name); }
    static constexpr auto kMessages = MessageTable(
        On<&SeatMessageLog::Weapon>(kSwitchSelectiveWeapon), On<&SeatMessageLog::FireDown>(kFireButtonDown),
        On<&SeatMessageLog::FireUp>(kFireButtonUp), On<&SeatMessageLog::ShootAuto>(kShootAuto),
        On<&SeatMessageLog::ShootWill>(kShootWill), On<&SeatMessageLog::ResetWeapons>(kResetWeapons),
        On<&SeatMessageLog::AiShootMode>(kAiShootMode), On<&SeatMessageLog::ShowNativeAd>(kShowNativeAd),
        On<&SeatMessageLog::HideNativeAd>(kHideNativeAd));

    std::vector<std::string> received;
};

/// The gameplay seat built in code: engine services with physics, a flat "street" ground,
/// player cars built by the car builder (touch control, each with a Car_Rank_Manager and a
/// message log), the main camera with its Camera and VehicleCamera, and the gameplay HUD
/// bound to it. Frames are 1/60 s, as in the headless runner.
class SeatFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kRideHeight = 0.62f;

    SeatFixture();
    ~SeatFixture() override;

    /// Builds `carCount` player cars 10 m apart along x, the camera and the HUD, then runs the
    /// first frame (the camera's set-up).
    void BuildSeat(int carCount = 2);
    void Frames(int count);
    /// Runs frames with time frozen: no physics steps, so fields written into a car stay put.
    void FrozenFrame();

    VehicleCamera& Seat() const { return *camera_; }
    VehicleControl& Car(int i) const { return *cars_[static_cast<std::size_t>(i)]->GetComponent<VehicleControl>(); }
    SceneObject& CarObject(int i) const { return *cars_[static_cast<std::size_t>(i)]; }
    SeatMessageLog& CarLog(int i) const { return *cars_[static_cast<std::size_t>(i)]->GetComponent<SeatMessageLog>(); }
    Car_Rank_Manager& Rank(int i) const {
        return *cars_[static_cast<std::size_t>(i)]->GetComponent<Car_Rank_Manager>();
    }
    /// Whether the object at `path` is active in the hierarchy.
    bool Shown(std::string_view path) const;
    std::string ObservedText(std::string_view name) const;
    double ObservedNumber(std::string_view name) const;

    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
    PhysicsWorld* physics_ = nullptr;
    Input* input_ = nullptr;
    Observables* observables_ = nullptr;
    std::vector<Ref<SceneObject>> cars_;
    Ref<VehicleCamera> camera_;
};

}  // namespace gf::test
