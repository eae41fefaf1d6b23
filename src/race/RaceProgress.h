#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "race/CheckPointScript.h"

namespace gf {

/// What the live ranking compares for one car.
struct RankProgress {
    int lap = 0;         ///< lap in progress
    int checkPoint = 0;  ///< checkpoint entered last
    float distance = 0;  ///< distance to the expected checkpoint
};

/// The lap and checkpoint bookkeeping that the player's and the AI cars' race progress share.
///
/// Wiring (scene content or the level that activates the car), before the component's first
/// OnStart: `CheckPoint_array` holds the track's checkpoint objects indexed by number, 15
/// entries of which 1 to 14 are read (entry 0 never is), and `Total_Lap` the race's laps;
/// OnStart copies `Total_Lap` into `Lap_Remaining`. The car's collider must reach this
/// component's object (the car root carrying the rigid body) so that trigger entries arrive.
///
/// Trigger rules: the entered trigger's tag is compared with "Finish", then "Start", then
/// "CheckPoint"; the first match runs. The start line is the same for every car: it sends
/// "Enable_Barirrier" to `Level_Manager` and counts the lap.
///
/// Lap counting is a two-flag machine (isLap, isBack), starting false, false: the start line
/// raises `Lap_InProgress` unless it was crossed since the last finish-line crossing, and the
/// finish line lowers `Lap_Remaining` unless it was crossed since the last start-line crossing.
///
/// Observables, per object name N: "cars/N/laps", "cars/N/lapsRemaining", "cars/N/checkpoint",
/// "cars/N/nextCheckpoint", "cars/N/distance", "cars/N/finished".
class RaceProgress : public Component {
public:
    /// Checkpoint objects by number; 15 entries, 1 to 14 used.
    std::vector<Ref<SceneObject>> CheckPoint_array;
    /// The checkpoint entered last; cleared by a "CheckPoint" trigger without a number.
    Ref<CheckPoint_Script> checkScript;
    int Total_Lap = 0;
    /// Laps still to complete; `Total_Lap` at scene start.
    int Lap_Remaining = 0;
    /// Lap being driven: start-line crossings counted once per lap.
    int Lap_InProgress = 0;
    /// The checkpoint expected next.
    int Next_checkpoint_ID = 1;
    /// World distance from the car to the expected checkpoint, refreshed every frame.
    float distance = 0.0f;
    /// The race controller's object; receives the barrier messages.
    Ref<SceneObject> Level_Manager;

    /// Number of the checkpoint entered last (the player's or the AI car's own field).
    virtual int CheckPointId() const = 0;
    /// This car's finish has been counted into the finishing order.
    bool Finished() const { return isRank; }
    /// What the ranking compares. The finish line restarts the checkpoint number at 1 while the
    /// car is still short of checkpoint 1 (and the start line, which lies beyond the finish), so
    /// until it really enters checkpoint 1 it ranks as having passed none this lap, and between
    /// the finish line and the start line it ranks on its next lap. Otherwise it would fall behind
    /// every car still short of the finish, or be measured against the wrong checkpoint.
    RankProgress Progress() const {
        const bool shortOfFirst = CheckPointId() == 1 && Next_checkpoint_ID == 1;
        return {Lap_InProgress + (isBack ? 1 : 0), shortOfFirst ? 0 : CheckPointId(), distance};
    }

    /// `Lap_Remaining` = `Total_Lap`; GameManager::IsPlayerFinish = false.
    void OnStart() override;
    /// Distance refresh; an expected checkpoint missing from the array keeps the last value.
    void OnUpdate() override;
    void OnTriggerEntered(Collider& other) override;

protected:
    /// The finish line was entered: the car's own rule, built on CountFinishLine.
    virtual void OnFinishLine() = 0;
    /// A "CheckPoint" trigger was entered: the car's own rule, built on TakeCheckPoint.
    virtual void OnCheckPoint(const SceneObject& trigger) = 0;

    /// Finish-line count: isLap = false and `Lap_Remaining` − 1 once per lap. True when no lap
    /// remains; otherwise a `checkPointId` above 13 restarts at 1 (a new lap begins).
    bool CountFinishLine(int& checkPointId);
    /// Takes the trigger's number into `checkPointId` and sets the expected one (the number
    /// + 1 below 14, else 1). A trigger without a CheckPoint_Script clears `checkScript`, changes
    /// nothing else and returns false.
    bool TakeCheckPoint(const SceneObject& trigger, int& checkPointId);
    /// Sends a message to `Level_Manager` when it is set.
    void SendToLevelManager(const Message<>& message);

    bool isRank = false;

private:
    void CountStartLine();
    void RegisterObservables();

    bool isLap = false;
    bool isBack = false;
};

}  // namespace gf
