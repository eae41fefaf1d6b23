#pragma once

#include "core/CarRankManager.h"
#include "core/WeaponMessages.h"
#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "race/RaceProgress.h"

namespace gf {

class LevelManager;

/// The race progress of a player car (one on every selectable car; the one the race
/// controller activates takes part). Counts laps and checkpoints like every car
/// (RaceProgress), switches the race barrier, shows the wrong-way warning, and at the end of
/// the last lap records the finishing position, decides "Win" (live rank 1 or 2, 500 cash) or
/// "Loose" (250 cash), and hands over to the race controller's end sequence.
///
/// Trigger rules beyond the shared ones:
/// - "Finish": sends "Disable_Barirrier" to `Level_Manager` first; the counted crossing that
///   leaves no lap runs the finish sequence (every such crossing, not only the first).
/// - "Direction" (checked after the chain, whatever matched): a marker whose forward axis is
///   90 degrees or more from the car's shows `Wrongway`, a smaller angle hides it. The verdict
///   holds until the next marker.
///
/// Finish sequence: `weapons` hidden; `rank_manager` frozen; the finishing position
/// GameManager::Player_Rank counted once (it already holds the AI cars that finished first);
/// the main camera's VehicleCamera::RankText shows it; then with a race controller in the
/// scene the result follows the frozen live rank, the reward is paid and OnLevelCheck called -
/// unless the race already has a result (the clock ran out first, or an earlier finish decided
/// it), which stands. Without a race controller no result is written and nothing is paid.
///
/// Observables: those of RaceProgress, and "race/wrongWay" (the warning is shown).
class Player_CarCollision final : public RaceProgress {
public:
    int P_CheckPoint_Id = 0;
    /// The car's live ranking record; a missing one counts as rank 1.
    Ref<Car_Rank_Manager> rank_manager;
    /// The car's weapon mount.
    Ref<SceneObject> weapons;
    /// The HUD's wrong-way warning.
    Ref<SceneObject> Wrongway;
    /// The direction marker entered last.
    Ref<SceneObject> Direction_Ref;

    int CheckPointId() const override { return P_CheckPoint_Id; }

    /// Finds the race controller, then the shared start; GameManager::Player_Rank = 0.
    void OnStart() override;
    void OnTriggerEntered(Collider& other) override;

    /// Adds `amount` to the stored "cash" and mirrors the sum into GameManager::cash.
    void bonus_(int amount);

    /// Turns `weapons` to its resting local rotation, (1.5, 0, 0) degrees, whatever it was.
    void Reset_Weapons();
    static constexpr auto kMessages = MessageTable(On<&Player_CarCollision::Reset_Weapons>(kResetWeapons));

protected:
    void OnFinishLine() override;
    void OnCheckPoint(const SceneObject& trigger) override;

private:
    void OnDirectionMarker(SceneObject& marker);
    void FinishSequence();
    void ShowRankText(int rank);
    void SetResult(const char* result, int reward);
    int LiveRank() const;

    Ref<LevelManager> levelmanager;
};

}  // namespace gf
