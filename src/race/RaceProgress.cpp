/*
 * Keeps a car's lap and checkpoint state up to date from the triggers it enters, while the
 * distance to the expected checkpoint is refreshed each frame. The start line is handled here in
 * full; finish and checkpoint triggers go to the derived class, which can call back into the
 * shared counting helpers. Two flags link the start and finish lines, so that touching the same
 * line twice in a row counts once. The resulting numbers are published as observables.
 */
#include "race/RaceProgress.h"

#include <string>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/RaceMessages.h"
#include "core/RaceTags.h"
#include "platform/observe/Observables.h"
#include "platform/physics/Collider.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {
// The last checkpoint of a lap; the one after it is 1.
constexpr int kLastCheckPoint = 14;
}  // namespace

void RaceProgress::OnStart() {
    Lap_Remaining = Total_Lap;
    GameManager::Instance(Context()).IsPlayerFinish = false;
    RegisterObservables();
}

void RaceProgress::OnUpdate() {
    // The expected number comes from scene content, so it is checked against the array before it
    // is used as an index.
    if (Next_checkpoint_ID < 0 || Next_checkpoint_ID >= static_cast<int>(CheckPoint_array.size())) return;
    if (const SceneObject* next = CheckPoint_array[Next_checkpoint_ID].Get()) {
        distance = glm::distance(GetTransform().Position(), next->GetTransform().Position());
    }
}

void RaceProgress::OnTriggerEntered(Collider& other) {
    const SceneObject& trigger = other.Object();
    if (trigger.CompareTag(race_tags::kFinish)) {
        OnFinishLine();
    } else if (trigger.CompareTag(race_tags::kStart)) {
        CountStartLine();
    } else if (trigger.CompareTag(race_tags::kCheckPoint)) {
        OnCheckPoint(trigger);
    }
}

// With two laps left, the first entry leaves 1, and a repeat before the start line still leaves 1.
// After the start line clears isBack, the next entry leaves 0 and returns true. Further entries
// then return true again, so a caller must cope with repeats.
bool RaceProgress::CountFinishLine(int& checkPointId) {
    isLap = false;
    if (!isBack) {
        isBack = true;
        --Lap_Remaining;
    }
    if (Lap_Remaining <= 0) return true;
    // Checkpoint 14 has already set the expected number to 1, so this restart gives the pair 1 and
    // 1 that Progress() reads as none passed this lap. A car with no laps left has returned above
    // and keeps its number.
    if (checkPointId > kLastCheckPoint - 1) checkPointId = 1;
    return false;
}

void RaceProgress::CountStartLine() {
    // Sent on each entry, even when the lap itself is not counted again.
    SendToLevelManager(kEnableBarirrier);
    isBack = false;
    if (!isLap) {
        isLap = true;
        ++Lap_InProgress;
    }
}

bool RaceProgress::TakeCheckPoint(const SceneObject& trigger, int& checkPointId) {
    CheckPoint_Script* script = trigger.GetComponent<CheckPoint_Script>();
    // Stored before the null test, so a trigger without a number clears the old reference.
    checkScript = script;
    if (!script) return false;
    checkPointId = script->Check_Val;
    // Number 5 makes 6 the expected one, and 14 wraps to 1. The entered number is accepted without
    // comparing it with the one that was expected.
    Next_checkpoint_ID = script->Check_Val < kLastCheckPoint ? script->Check_Val + 1 : 1;
    return true;
}

void RaceProgress::SendToLevelManager(const Message<>& message) {
    if (SceneObject* target = Level_Manager.Get()) target->Send(message);
}

void RaceProgress::RegisterObservables() {
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    const std::string prefix = "cars/" + Object().Name() + "/";
    auto add = [&](const char* name, auto read) {
        // The values are read when the observable is queried, so nothing has to be published again
        // after a change.
        observables->Register(*this, prefix + name, [this, read] { return ObservedValue(read(*this)); });
    };
    add("tag", [](const RaceProgress& car) { return car.Object().Tag(); });
    add("laps", [](const RaceProgress& car) { return car.Lap_InProgress; });
    add("lapsCompleted", [](const RaceProgress& car) { return car.Total_Lap - car.Lap_Remaining; });
    add("lapsRemaining", [](const RaceProgress& car) { return car.Lap_Remaining; });
    add("checkpoint", [](const RaceProgress& car) { return car.CheckPointId(); });
    add("nextCheckpoint", [](const RaceProgress& car) { return car.Next_checkpoint_ID; });
    add("distance", [](const RaceProgress& car) { return double{car.distance}; });
    add("finished", [](const RaceProgress& car) { return car.Finished(); });
}

}  // namespace gf
