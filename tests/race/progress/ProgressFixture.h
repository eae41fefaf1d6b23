#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/AiMessages.h"
#include "core/CarRankManager.h"
#include "core/RaceMessages.h"
#include "core/VehicleMessages.h"
#include "core/WeaponMessages.h"
#include "platform/observe/Observables.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Text.h"
#include "race/AICarCollision.h"
#include "race/PlayerCarCollision.h"
#include "race/RaceRanking.h"

namespace gf::test {

/// Records the race-progress messages its object receives, in order.
class ProgressInbox : public Component {
public:
    void EnableBarrier() { received.emplace_back(kEnableBarirrier.name); }
    void DisableBarrier() { received.emplace_back(kDisableBarirrier.name); }
    void StopDriving() { received.emplace_back(kStopDriving.name); }
    void StopPlayerCar() { received.emplace_back(kStopPlayerCar.name); }
    void OffSoundCar() { received.emplace_back(kOffSoundCar.name); }
    void AiShootMode(bool on) { received.emplace_back(std::string(kAiShootMode.name) + (on ? " true" : " false")); }
    static constexpr auto kMessages = MessageTable(
        On<&ProgressInbox::EnableBarrier>(kEnableBarirrier), On<&ProgressInbox::DisableBarrier>(kDisableBarirrier),
        On<&ProgressInbox::StopDriving>(kStopDriving), On<&ProgressInbox::StopPlayerCar>(kStopPlayerCar),
        On<&ProgressInbox::OffSoundCar>(kOffSoundCar), On<&ProgressInbox::AiShootMode>(kAiShootMode));

    std::vector<std::string> received;
};

/// The player's car as the fixture builds it.
struct PlayerRig {
    Player_CarCollision* progress;
    Car_Rank_Manager* record;
    SceneObject* weapons;
    SceneObject* wrongWay;
};

/// An AI car as the fixture builds it: the tracker on the car object, which is also its CAR.
struct AiRig {
    AI_CarCollision* progress;
    ProgressInbox* inbox;  ///< on the car object: the stop messages
    SceneObject* weapons;
    ProgressInbox* weaponInbox;
};

/// A world with an Observables service, an in-memory settings store, fresh game state, 15
/// checkpoint objects (1 to 14 numbered along +z, entry 0 unused) and a barrier inbox that
/// stands in for the race controller's object. Triggers are entered by calling the trackers'
/// trigger hook with a trigger collider of the right tag.
class ProgressFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    /// A trigger volume tagged `tag` (a checkpoint with `checkVal` when it is positive).
    Collider& Trigger(std::string_view tag, int checkVal = 0);
    /// A "Direction" marker turned `yawDegrees` about y.
    Collider& DirectionMarker(float yawDegrees);

    /// A player car tagged "Player" with its progress, ranking record and ranking, weapon mount
    /// and wrong-way warning. `withRanking` adds the live ranking beside the record.
    PlayerRig& AddPlayer(int totalLaps, bool withRanking = false);
    /// An AI car tagged "Enemy" with its tracker and a weapon object.
    AiRig& AddAi(int totalLaps, std::string name = "Ai");
    /// A race controller (LevelManager with no levels) so that results are written.
    void AddRaceController();
    /// A main camera whose (disabled) VehicleCamera holds the rank label.
    Text& AddRankLabel();

    /// Runs frames so that pending starts, updates and after-updates happen.
    void Frames(int count = 1);
    static void Enter(RaceProgress& car, Collider& trigger) { car.OnTriggerEntered(trigger); }
    /// Enters the checkpoint trigger numbered `n`.
    void EnterCheckPoint(RaceProgress& car, int n) { Enter(car, Trigger("CheckPoint", n)); }
    double Observed(std::string_view name) const;

    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
    Observables* observables_ = nullptr;
    std::vector<Ref<SceneObject>> checkPoints_;
    ProgressInbox* barrierInbox_ = nullptr;
    std::deque<PlayerRig> players_;
    std::deque<AiRig> ais_;

private:
    /// The fixture's checkpoints, `totalLaps` and the barrier inbox as the race controller.
    void WireTrack(RaceProgress& car, int totalLaps);
};

}  // namespace gf::test
