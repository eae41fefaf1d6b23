/*
 * Works out the player's place by counting the rivals ahead of it. The rivals are gathered once at
 * start; after that, each frame compares the player's progress with theirs and writes the place
 * into the shared record. Setting the record's isRank stops the updates and leaves the last place
 * standing.
 */
#include "race/RaceRanking.h"

#include "core/RaceTags.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "race/AICarCollision.h"
#include "race/PlayerCarCollision.h"

namespace gf {

// A player on lap 2 at checkpoint 3 is behind a rival on lap 2 at 5 (first test) and one on lap 3
// at 1 (second test), but ahead of one on lap 1 at 9.
bool OpponentAhead(const RankProgress& player, const RankProgress& opponent) {
    if (player.checkPoint < opponent.checkPoint && player.lap == opponent.lap) return true;
    if (player.checkPoint != opponent.checkPoint) return opponent.lap > player.lap;
    return player.distance > opponent.distance;
}

void RaceRanking::OnStart() {
    record_ = Object().GetComponent<Car_Rank_Manager>();
    Car_Rank_Manager* record = record_.Get();
    if (!record) return;
    for (SceneObject* car : GetWorld().FindAllWithTag(race_tags::kEnemy)) record->All_Ai_Cars.emplace_back(car);
    // The extra one is the player's car, which is not in the list.
    record->Total_AIcars_inRace = static_cast<int>(record->All_Ai_Cars.size()) + 1;
    if (auto* observables = GetWorld().GetService<Observables>()) {
        observables->Register(*this, "race/liveRank", [this] {
            const Car_Rank_Manager* live = record_.Get();
            return ObservedValue(live ? live->Rank : 0);
        });
    }
}

// Runs after the frame's updates, so the distances compared all belong to the same frame.
void RaceRanking::OnAfterUpdate() {
    Car_Rank_Manager* record = record_.Get();
    if (record && !record->isRank) Recompute(*record);
}

void RaceRanking::Recompute(Car_Rank_Manager& record) {
    const SceneObject* playerCar = record.Player_Car.Get();
    const Player_CarCollision* player = playerCar ? playerCar->GetComponent<Player_CarCollision>() : nullptr;
    if (!player) return;
    record.lap = player->Lap_InProgress;
    record.Rank = 1;
    record.t_lap = player->Total_Lap;
    const std::size_t compared = record.All_Ai_Cars.size();
    if (record.Ai_Cars.size() < compared) record.Ai_Cars.resize(compared);
    // Taken once before the loop, so all rivals are measured against the same player state.
    const RankProgress mine = player->Progress();
    for (std::size_t i = 0; i < compared; ++i) {
        SceneObject* opponent = record.All_Ai_Cars[i].Get();
        if (!opponent) return;
        record.Ai_Cars[i] = opponent;
        const AI_CarCollision* tracker = opponent->GetComponent<AI_CarCollision>();
        if (tracker && OpponentAhead(mine, tracker->Progress())) ++record.Rank;
    }
}

}  // namespace gf
