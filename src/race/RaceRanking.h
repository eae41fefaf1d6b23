#pragma once

#include "core/CarRankManager.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "race/RaceProgress.h"

namespace gf {

/// True when `opponent` counts as ahead of `player`. On the same checkpoint number only the
/// distances to the next checkpoint count (laps are ignored; equal distances keep the player
/// ahead); on different numbers the laps decide when they differ, else the checkpoint number.
bool OpponentAhead(const RankProgress& player, const RankProgress& opponent);

/// Computes the player's live race position into the Car_Rank_Manager on the same object (a
/// player car). At scene start it collects every active object tagged "Enemy" into
/// `All_Ai_Cars` (never rebuilt: a destroyed car keeps its place and its last progress) and
/// sets `Total_AIcars_inRace` to their number + 1. After every frame's updates, until the
/// record's `isRank` is set, it copies the lap counters of `Player_Car`'s Player_CarCollision
/// and counts 1 + the opponents ahead, every one of them, so the rank is the true place however
/// many cars race; the scan stops at the first opponent whose object was deleted. An opponent
/// is read through the AI_CarCollision on its object; one without it is never ahead. `Ai_Cars`
/// grows to the slots it needs.
///
/// Observable: "race/liveRank" (the record's Rank).
class RaceRanking final : public Component {
public:
    void OnStart() override;
    void OnAfterUpdate() override;

private:
    void Recompute(Car_Rank_Manager& record);

    Ref<Car_Rank_Manager> record_;
};

}  // namespace gf
