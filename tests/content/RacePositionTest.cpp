#include <cmath>
#include <map>
#include <string>

#include "GameplayFixture.h"
#include "race/LevelSetup.h"
#include "race/track/TrackLayout.h"
#include "platform/ui/Text.h"
#include "core/CarRankManager.h"
#include "race/RaceProgress.h"
#include "vehicle/VehicleCamera.h"

namespace gf::test {
namespace {

/// How far each car has come along the track since the start, in metres: its nearest point on
/// the centreline followed from sample to sample, counted from the finish line, so every lap
/// adds one track length.
class TrackOdometer {
public:
    explicit TrackOdometer(const TrackLayout& layout) : layout_(layout) {}

    void Sample(const RaceProgress& car) {
        const TrackPath& path = layout_.Path();
        const float finish = layout_.Stations().finish;
        const std::string& name = car.Object().Name();
        const glm::vec3 at = car.GetTransform().Position();
        auto [entry, first] = cars_.try_emplace(name);
        Reading& reading = entry->second;
        if (first) {
            reading.s = path.NearestS(at, 0.0f, 0.0f);
            reading.travelled = path.Wrap(reading.s - finish);
            return;
        }
        const float s = path.NearestS(at, reading.s, 30.0f);
        float step = path.Wrap(s - reading.s);
        if (step > path.Length() * 0.5f) step -= path.Length();
        reading.s = s;
        reading.travelled += step;
    }
    float Travelled(const std::string& name) const { return cars_.at(name).travelled; }
    const auto& Cars() const { return cars_; }

private:
    struct Reading {
        float s = 0.0f;
        float travelled = 0.0f;
    };
    const TrackLayout& layout_;
    std::map<std::string, Reading> cars_;
};

using RacePositionTest = GameplayFixture;

TEST_F(RacePositionTest, WithFiveRivalsTheShownAndDecidingPositionFollowTheTrueOrder) {
    // Cars this close along the track may stand either way round: the ranking measures straight
    // lines to the next checkpoint, the odometer the centreline.
    constexpr float kLevel = 6.0f;
    OpenRace({.level = 3, .car = 1, .mode = 1, .seed = 5, .autopilot = true});
    ASSERT_FALSE(HasFatalFailure());
    const LevelSetup* setup = world().FindComponent<LevelSetup>();
    ASSERT_NE(setup, nullptr);
    TrackOdometer odometer(*setup->track.layout);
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
        for (const RaceProgress* car : cars) odometer.Sample(*car);
        if (Phase() != RacePhase::Racing) {
            lastRank = record.Rank;
            continue;
        }
        const float mine = odometer.Travelled(player->Object().Name());
        int clearlyAhead = 0;
        int aheadOrLevel = 0;
        for (const auto& [name, reading] : odometer.Cars()) {
            if (name == player->Object().Name()) continue;
            clearlyAhead += reading.travelled > mine + kLevel ? 1 : 0;
            aheadOrLevel += reading.travelled > mine - kLevel ? 1 : 0;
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
