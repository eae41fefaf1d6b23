// Every track file the game ships, one test case per track: the layout closes, the race
// furniture lies on the road in driving order, the grid holds every car of the levels raced on
// it, nothing solid stands on the road, the racing line keeps to the asphalt, and the AI cars
// get round a lap of a real race on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentFile.h"
#include "content/EngineSetup.h"
#include "content/race/LevelRecipes.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackFile.h"
#include "content/track/TrackMovers.h"
#include "content/mesh/MeshBuilder.h"
#include "content/track/PropMeshes.h"
#include "content/track/TrackScenery.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "race/WaypointAI.h"
#include "race/track/RacingLine.h"
#include "GameplayFixture.h"
#include "race/RaceProgress.h"

namespace gf {
namespace {

std::vector<std::string> ShippedTracks() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "tracks")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The most cars any level races on `track` (its rivals and the player).
int MostCarsRaced(const std::string& track) {
    int most = 0;
    for (const LevelRecipe& level : LevelRecipes()) {
        if (level.track == track) most = std::max(most, level.opponents + 1);
    }
    return most;
}

class ShippedTrack : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const TrackLoad load = LoadNamedTrack(GetParam());
        ASSERT_TRUE(load.track) << load.error;
        data_ = *load.track;
        cars_ = MostCarsRaced(GetParam());
    }

    TrackData data_;
    int cars_ = 0;
};

TEST_P(ShippedTrack, IsRacedByALevel) { EXPECT_GT(cars_, 0) << "no level races " << GetParam(); }

TEST_P(ShippedTrack, FurnitureLiesOnTheRoadInDrivingOrder) {
    World world;
    InstallEngineServices(world);
    const BuiltTrack track = BuildTrack(world, data_, std::max(cars_, 1));
    world.RunFrame(0.02);
    const TrackLayout& layout = *track.layout;
    const TrackPath& path = layout.Path();
    // The centreline closes: the last sample leads back to the first as closely as any other.
    EXPECT_LE(glm::length(path.Samples().back().position - path.Samples().front().position),
              TrackLayout::kSampleSpacing * 1.5f);

    const TrackStations& st = layout.Stations();
    auto ahead = [&](float s) { return path.Wrap(s - st.finish); };
    const float order[] = {st.finish, st.barrier, st.gridBack, st.gridFront, st.blocker, st.start};
    for (std::size_t i = 1; i < std::size(order); ++i) EXPECT_LT(ahead(order[i - 1]), ahead(order[i])) << i;
    EXPECT_LT(ahead(st.start), ahead(st.checkpoint[1]));
    for (int k = 2; k <= TrackLayout::kCheckpointCount; ++k) {
        EXPECT_LT(ahead(st.checkpoint[k - 1]), ahead(st.checkpoint[k])) << "checkpoint " << k;
    }

    // The position compares cars between two checkpoints by their straight distance to the next
    // one: from anywhere on the way, the next checkpoint lies ahead, within 45 degrees.
    for (int k = 1; k <= TrackLayout::kCheckpointCount; ++k) {
        const float from = k == 1 ? st.checkpoint[TrackLayout::kCheckpointCount] : st.checkpoint[k - 1];
        const glm::vec3 goal = path.At(st.checkpoint[k]).position;
        for (float d = 0.0f; d < path.Wrap(st.checkpoint[k] - from) - 2.0f; d += 2.0f) {
            const TrackFrame frame = path.At(from + d);
            const glm::vec2 toGoal = glm::normalize(glm::vec2(goal.x - frame.position.x, goal.z - frame.position.z));
            const glm::vec2 forward = glm::normalize(glm::vec2(frame.forward.x, frame.forward.z));
            if (glm::dot(forward, toGoal) < 0.69f) {
                ADD_FAILURE() << "checkpoint " << k << " is not ahead from " << from + d << " m";
                break;
            }
        }
    }

    // Each checkpoint and every grid slot stands on the asphalt.
    auto* physics = world.GetService<PhysicsWorld>();
    auto surfaceBelow = [&](const glm::vec3& point) -> std::string {
        const auto hit = physics->Raycast(point + glm::vec3(0, 2.5f, 0), {0, -1, 0}, 5.0f);
        return hit ? hit->object->Tag() : "nothing";
    };
    for (int k = 1; k <= TrackLayout::kCheckpointCount; ++k) {
        EXPECT_EQ(surfaceBelow(path.At(st.checkpoint[k]).position), "street") << "checkpoint " << k;
    }
    for (int slot = 0; slot < cars_; ++slot) {
        float lateral = 0.0f;
        const TrackFrame frame = layout.GridSlot(slot, &lateral);
        // A car is about 2 m wide and 4.5 m long: its corners must be on the road too.
        for (float along : {-2.3f, 2.3f}) {
            for (float across : {-1.0f, 1.0f}) {
                const glm::vec3 corner = frame.position + frame.right * (lateral + across) + frame.forward * along;
                EXPECT_EQ(surfaceBelow(corner), "street") << "grid slot " << slot;
            }
        }
    }
    EXPECT_GT(ahead(layout.GridSlot(cars_ - 1, nullptr).s) - 2.3f, ahead(st.barrier) + 0.5f);
}

TEST_P(ShippedTrack, NothingSolidStandsOnTheRoad) {
    World world;
    InstallEngineServices(world);
    const BuiltTrack track = BuildTrack(world, data_, std::max(cars_, 1));
    world.RunFrame(0.02);
    auto* physics = world.GetService<PhysicsWorld>();
    const TrackLayout& layout = *track.layout;
    // From just above the asphalt straight down: the first thing met is the road itself, never
    // a wall, a prop or another part of the track (a bridge deck stands far higher).
    int blocked = 0;
    for (const TrackSection& section : layout.Sections()) {
        for (float across : {-0.95f, -0.5f, 0.0f, 0.5f, 0.95f}) {
            const glm::vec3 point = section.frame.position + section.frame.right * (across * section.halfWidth);
            const auto hit = physics->Raycast(point + glm::vec3(0, 2.5f, 0), {0, -1, 0}, 5.0f);
            if (hit && hit->object == track.markers.startBlocker.Get()) continue;  // it drops at "GO"
            if (!hit || !hit->object->CompareTag("street") || hit->distance < 2.3f) {
                if (++blocked <= 5) {
                    ADD_FAILURE() << "at " << section.frame.s << " m, " << across << " of the half width: "
                                  << (hit ? hit->object->Name() : std::string("nothing"));
                }
            }
        }
    }
    EXPECT_EQ(blocked, 0);
    // No prop covers ground inside the walls of any stretch of the track: the edge of its
    // footprint, walked in steps of a metre, stays beyond the walls of every part of the lap
    // that is not a bridge high above it.
    for (const PropPlacement& prop : PlaceProps(layout)) {
        MeshBuilder mesh("prop");
        const PropShape shape = AddPropMesh(*prop.prop, 0, mesh);
        std::vector<glm::vec3> edge;
        const glm::vec2 lo = shape.footprintMin, hi = shape.footprintMax;
        for (float x = lo.x; x <= hi.x; x += 1.0f) {
            for (float z : {lo.y, hi.y}) edge.push_back(prop.position + prop.rotation * glm::vec3(x, 0, z));
        }
        for (float z = lo.y; z <= hi.y; z += 1.0f) {
            for (float x : {lo.x, hi.x}) edge.push_back(prop.position + prop.rotation * glm::vec3(x, 0, z));
        }
        bool covers = false;
        for (const TrackFrame& centre : layout.Path().Samples()) {
            if (covers || centre.position.y > prop.position.y + 12.0f) continue;
            for (const glm::vec3& point : edge) {
                const glm::vec2 offset(point.x - centre.position.x, point.z - centre.position.z);
                if (glm::length(offset) < layout.OuterHalfWidth(centre.s)) {
                    ADD_FAILURE() << prop.prop->kind << " at " << prop.prop->at << " covers the track at "
                                  << centre.s << " m";
                    covers = true;
                    break;
                }
            }
        }
    }
}

TEST_P(ShippedTrack, RacingLineKeepsToTheAsphaltAndSlowsForBends) {
    const TrackLayout layout(data_, std::max(cars_, 1));
    const RacingLine line(layout);
    float slowest = INFINITY;
    float fastest = 0.0f;
    float hint = 0.0f;
    for (float s = 0.0f; s < line.Length(); s += 5.0f) {
        const glm::vec3 p = line.PointAt(s);
        hint = layout.Path().NearestS(p, hint, 40.0f);
        const TrackFrame centre = layout.Path().At(hint);
        const float lateral = std::abs(glm::dot(p - centre.position, centre.right));
        // Half a car's width from the edge.
        EXPECT_LT(lateral, data_.width * 0.5f - 1.0f) << "at " << s;
        slowest = std::min(slowest, line.SafeSpeedAt(s));
        fastest = std::max(fastest, line.SafeSpeedAt(s));
    }
    EXPECT_LT(slowest, 0.7f * fastest);
}

TEST_P(ShippedTrack, SomethingTravelsRoundItClearOfTheRoadAndHaltsWhenTold) {
    ASSERT_FALSE(data_.movers.empty());
    const TrackLayout layout(data_, std::max(cars_, 1));
    for (const TrackMover& mover : data_.movers) {
        // Low enough to meet a car: its path keeps 3 m clear of the walls.
        for (const glm::vec3& point : MoverWaypoints(mover, 2.0f)) {
            for (const TrackFrame& centre : layout.Path().Samples()) {
                if (point.y > centre.position.y + 8.0f) continue;
                const glm::vec2 offset(point.x - centre.position.x, point.z - centre.position.z);
                ASSERT_GT(glm::length(offset), layout.OuterHalfWidth(centre.s) + 3.0f)
                    << mover.kind << " crosses the track at " << centre.s << " m";
            }
        }
    }

    World world;
    InstallEngineServices(world);
    BuildTrack(world, data_, std::max(cars_, 1));
    const auto movers = world.FindComponents<waypoint_AI>();
    ASSERT_EQ(movers.size(), data_.movers.size());
    std::vector<glm::vec3> start;
    for (const waypoint_AI* mover : movers) start.push_back(mover->GetTransform().Position());
    for (int i = 0; i < 150; ++i) world.RunFrame(0.02);
    for (std::size_t i = 0; i < movers.size(); ++i) {
        const float moved = glm::distance(movers[i]->GetTransform().Position(), start[i]);
        EXPECT_NEAR(moved, data_.movers[i].speed * 3.0f, data_.movers[i].speed * 1.5f) << data_.movers[i].kind;
        movers[i]->Object().Send(kStopDriving);
    }
    for (int i = 0; i < 150; ++i) world.RunFrame(0.02);  // it coasts for two seconds
    for (waypoint_AI* mover : movers) {
        const glm::vec3 halted = mover->GetTransform().Position();
        world.RunFrame(0.02);
        EXPECT_EQ(mover->GetTransform().Position(), halted);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrack, ::testing::ValuesIn(ShippedTracks()),
                         [](const auto& track) { return track.param; });

class TrackLap : public test::GameplayFixture {};

// The first level raced on each track, in the race mode (no rival weapons): every AI car
// completes its first lap before the clock shows four minutes.
TEST_F(TrackLap, TheAiCarsCompleteALapOnEveryTrack) {
    for (const std::string& name : ShippedTracks()) {
        const auto levels = LevelRecipes();
        const auto first = std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.track == name; });
        if (first == levels.end()) continue;  // IsRacedByALevel reports it
        SCOPED_TRACE(name);
        OpenRace({static_cast<int>(first - levels.begin()) + 1, 0, game_modes::kRace, 3, true});
        RunToGo();
        std::vector<const RaceProgress*> rivals;
        for (const Ref<SceneObject>& car : Controller().Ai_cars) {
            if (car->ActiveInHierarchy()) rivals.push_back(car->GetComponent<RaceProgress>());
        }
        ASSERT_FALSE(rivals.empty());
        auto allRound = [&] {
            return std::all_of(rivals.begin(), rivals.end(),
                               [&](const RaceProgress* p) { return p->Lap_Remaining < first->laps; });
        };
        for (int frame = 0; frame < 240 * 60 && !allRound(); ++frame) Frames(1);
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            EXPECT_LT(rivals[i]->Lap_Remaining, first->laps) << "rival " << i + 1 << " is still on its first lap";
        }
    }
}

}  // namespace
}  // namespace gf
