#include <map>
#include <string>

#include <glm/geometric.hpp>

#include "GameplayFixture.h"
#include "content/race/LevelRecipes.h"
#include "core/RaceTags.h"
#include "platform/physics/Collider.h"
#include "race/AICarCollision.h"
#include "race/LevelSetup.h"
#include "race/PlayerCarCollision.h"
#include "vehicle/VehicleControl.h"

namespace gf::test {
namespace {

using RaceStartTest = GameplayFixture;

glm::vec2 Ground(const SceneObject& car) {
    const glm::vec3 p = car.GetTransform().Position();
    return {p.x, p.z};
}

std::map<std::string, glm::vec2> CarPlaces(World& world) {
    std::map<std::string, glm::vec2> places;
    for (const VehicleControl* car : world.FindComponents<VehicleControl>()) {
        places[car->Object().Name()] = Ground(car->Object());
    }
    return places;
}

TEST_F(RaceStartTest, NoCarMovesBeforeGoAndAStandingPlayerIsNotRammed) {
    const RaceChoice choices[] = {{1, 0, 0, 1}, {1, 1, 1, 4}, {2, 2, 0, 2}, {2, 3, 1, 7}, {3, 0, 1, 3}, {3, 3, 0, 9}};
    for (const RaceChoice& choice : choices) {
        SCOPED_TRACE("level " + std::to_string(choice.level) + ", car " + std::to_string(choice.car) + ", seed " +
                     std::to_string(choice.seed));
        OpenRace(choice);
        ASSERT_FALSE(HasFatalFailure());
        Frames(1);
        const auto grid = CarPlaces(world());
        // The player and the level's rivals.
        ASSERT_EQ(grid.size(), static_cast<std::size_t>(LevelRecipes()[choice.level - 1].opponents + 1));
        RunToGo();
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& [name, place] : CarPlaces(world())) {
            EXPECT_LT(glm::distance(place, grid.at(name)), 0.05f) << name << " moved before GO";
        }
        // The player touches nothing: the field drives away and leaves the car where it stands.
        const SceneObject* player = world().FindWithTag(race_tags::kPlayer);
        ASSERT_NE(player, nullptr);
        const glm::vec2 standing = Ground(*player);
        Frames(4 * 60);
        EXPECT_LT(glm::distance(Ground(*player), standing), 0.3f) << "the standing player was pushed";
    }
}

}  // namespace
}  // namespace gf::test

namespace gf::test {
namespace {

TEST_F(RaceStartTest, OnlyThePlayersStartLineCrossingClosesTheTrackBarrier) {
    // A rival crossing the start line while the player is between the finish line and the
    // barrier would shut the player in: the barrier opens only at the player's finish line.
    OpenRace({.level = 3, .car = 0, .mode = 1});
    ASSERT_FALSE(HasFatalFailure());
    RunToGo();
    ASSERT_FALSE(HasFatalFailure());
    const LevelSetup* setup = world().FindComponent<LevelSetup>();
    ASSERT_NE(setup, nullptr);
    const TrackMarkers& markers = setup->track.markers;
    Collider* start = markers.start->GetComponent<Collider>();
    ASSERT_NE(start, nullptr);
    for (AI_CarCollision* rival : world().FindComponents<AI_CarCollision>()) {
        rival->OnTriggerEntered(*start);
        EXPECT_FALSE(markers.trackBarrier->ActiveSelf()) << rival->Object().Name();
    }
    world().FindComponent<Player_CarCollision>()->OnTriggerEntered(*start);
    EXPECT_TRUE(markers.trackBarrier->ActiveSelf());
}

}  // namespace
}  // namespace gf::test
