#include "race/PlayerCarCollision.h"

#include <string>

#include "core/Cash.h"
#include "core/GameManager.h"
#include "core/RaceTags.h"
#include "core/SceneRefs.h"
#include "platform/base/Log.h"
#include "platform/math/Rotation.h"
#include "platform/observe/Observables.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "race/LevelManager.h"
#include "vehicle/VehicleCamera.h"

namespace gf {
namespace {
// The weapon mount's resting tilt, degrees about its x axis.
constexpr float kWeaponRestPitch = 1.5f;
// A direction marker this many degrees or more off the car's heading means wrong way.
constexpr float kWrongWayAngle = 90.0f;
constexpr int kWinReward = 500;
constexpr int kLossReward = 250;
// Live ranks 1 and 2 win the race.
constexpr int kLastWinningRank = 2;
}  // namespace

void Player_CarCollision::OnStart() {
    levelmanager = GetWorld().FindComponent<LevelManager>();
    RaceProgress::OnStart();
    GameManager::Instance(Context()).Player_Rank = 0;
    if (auto* observables = GetWorld().GetService<Observables>()) {
        observables->Register(*this, "race/wrongWay", [this] { return ObservedValue(IsActiveSelf(Wrongway)); });
    }
}

void Player_CarCollision::OnTriggerEntered(Collider& other) {
    RaceProgress::OnTriggerEntered(other);
    if (other.Object().CompareTag(race_tags::kDirection)) OnDirectionMarker(other.Object());
}

void Player_CarCollision::OnFinishLine() {
    SendToLevelManager(kDisableBarirrier);
    if (CountFinishLine(P_CheckPoint_Id)) FinishSequence();
}

void Player_CarCollision::OnCheckPoint(const SceneObject& trigger) { TakeCheckPoint(trigger, P_CheckPoint_Id); }

void Player_CarCollision::OnDirectionMarker(SceneObject& marker) {
    Direction_Ref = marker;
    const float angle = Angle(marker.GetTransform().Forward(), GetTransform().Forward());
    const bool wrongWay = angle >= kWrongWayAngle;
    SetActiveIfSet(Wrongway, wrongWay);
    LogDebug(wrongWay ? "You're going the wrong way!" : "You're going the right way!");
}

void Player_CarCollision::FinishSequence() {
    SetActiveIfSet(weapons, false);
    if (Car_Rank_Manager* record = rank_manager.Get()) record->isRank = true;
    GameManager& game = GameManager::Instance(Context());
    if (!isRank) {
        game.IsPlayerFinish = true;
        isRank = true;
        ++game.Player_Rank;
    }
    ShowRankText(game.Player_Rank);
    // A race already decided - the clock ran out, or this is a later crossing - stays decided:
    // crossing the line in the moments before the result dialog does not turn a loss into a win.
    if (!levelmanager || game.GameStatus) return;
    const int rank = LiveRank();
    if (rank == 1 || rank == kLastWinningRank) SetResult(kResultWin, kWinReward);
    if (rank > kLastWinningRank) SetResult(kResultLoose, kLossReward);
}

void Player_CarCollision::SetResult(const char* result, int reward) {
    GameManager::Instance(Context()).GameStatus = result;
    bonus_(reward);
    levelmanager->OnLevelCheck();
}

void Player_CarCollision::ShowRankText(int rank) {
    const Camera* camera = Camera::Main(GetWorld());
    const VehicleCamera* chase = camera ? camera->Object().GetComponent<VehicleCamera>() : nullptr;
    if (Text* text = chase ? chase->RankText.Get() : nullptr) text->text = std::to_string(rank);
}

int Player_CarCollision::LiveRank() const {
    const Car_Rank_Manager* record = rank_manager.Get();
    return record ? record->Rank : 1;
}

void Player_CarCollision::bonus_(int amount) {
    GameManager::Instance(Context()).cash = AddCash(Context().Settings(), amount);
}

void Player_CarCollision::Reset_Weapons() {
    if (SceneObject* mount = weapons.Get()) {
        mount->GetTransform().SetLocalEulerAngles({kWeaponRestPitch, 0.0f, 0.0f});
    }
}

}  // namespace gf
