#include <algorithm>
#include <string>

#include "GameplayFixture.h"
#include "content/race/LevelRecipes.h"
#include "core/CarRankManager.h"
#include "platform/ui/Text.h"
#include "race/RaceMonitor.h"
#include "race/RaceProgress.h"
#include "vehicle/VehicleCamera.h"

namespace gf::test {
namespace {

using RacePositionTest = GameplayFixture;

TEST_F(RacePositionTest, WithFiveRivalsTheShownAndDecidingPositionFollowTheTrueOrder) {
    // Cars this close along the track may stand either way round: the ranking measures straight
    // lines to the next checkpoint, the race monitor the centreline.
    constexpr float kLevel = 6.0f;
    const auto levels = LevelRecipes();
    const auto fiveRivals = std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.opponents == 5; });
    ASSERT_NE(fiveRivals, levels.end());
    OpenRace({.level = static_cast<int>(fiveRivals - levels.begin()) + 1, .car = 1, .mode = 1, .seed = 5,
              .autopilot = true});
    ASSERT_FALSE(HasFatalFailure());
    const auto cars = world().FindComponents<RaceProgress>();
    ASSERT_EQ(cars.size(), 6u);
    const RaceProgress* player = nullptr;
    for (const RaceProgress* car : cars) {
        if (car->Object().GetComponent<Car_Rank_Manager>()) player = car;
    }
    ASSERT_NE(player, nullptr);
    const Car_Rank_Manager& record = *player->Object().GetComponent<Car_Rank_Manager>();
    const Text& shown = *world().FindComponent<VehicleCamera>()->RankText.Get();

    int samples = 0;
    int exact = 0;
    int lastRank = record.Rank;
    for (int frame = 0; frame < 60 * 400 && !record.isRank; ++frame) {
        Frames(1);
        if (Phase() != RacePhase::Racing) {
            lastRank = record.Rank;
            continue;
        }
        // The true order: how far each car has come along the track.
        const auto travelled = [](const RaceProgress* car) {
            return car->Object().GetComponent<RaceMonitor>()->Travelled();
        };
        const float mine = travelled(player);
        int clearlyAhead = 0;
        int aheadOrLevel = 0;
        for (const RaceProgress* car : cars) {
            if (car == player) continue;
            clearlyAhead += travelled(car) > mine + kLevel ? 1 : 0;
            aheadOrLevel += travelled(car) > mine - kLevel ? 1 : 0;
        }
        const int shownRank = std::stoi(shown.text);
        ++samples;
        exact += clearlyAhead == aheadOrLevel ? 1 : 0;
        ASSERT_GE(record.Rank, 1 + clearlyAhead) << "deciding position at " << mine << " m";
        ASSERT_LE(record.Rank, 1 + aheadOrLevel) << "deciding position at " << mine << " m";
        // The dashboard writes its text before the ranking runs: it shows the last frame's rank.
        ASSERT_EQ(shownRank, lastRank) << "shown position at " << mine << " m";
        lastRank = record.Rank;
    }
    EXPECT_TRUE(record.isRank) << "the player never finished";
    EXPECT_GT(samples, 60 * 60);
    EXPECT_GT(exact, samples / 2);
}

}  // namespace
}  // namespace gf::test
