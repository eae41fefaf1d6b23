#include <glm/geometric.hpp>

#include "core/AiMessages.h"
#include "platform/scene/World.h"
#include "race/WaypointAI.h"

namespace gf::test {
namespace {

/// A follower at the origin on a path whose first waypoint is at the origin too, so it moves
/// off at the first step.
class WaypointFollower : public ::testing::Test {
protected:
    waypoint_AI& Follow(std::initializer_list<glm::vec3> points, float speed, bool loop = false) {
        World::BuildGuard build(world_);  // the follower reads its path once it is built
        SceneObject& path = world_.CreateObject("Path");
        for (const glm::vec3& point : points) world_.CreateObject("Point", &path).GetTransform().SetPosition(point);
        SceneObject& object = world_.CreateObject("Follower");
        auto& follower = object.AddComponent<waypoint_AI>();
        follower.waypoint_parent = path;
        follower.speed = speed;
        follower.loop = loop;
        return follower;
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) world_.RunFrame(0.02);
    }
    /// Steps until the follower heads for waypoint `point`; returns the seconds it took.
    double StepsUntilPoint(const waypoint_AI& follower, int point) {
        for (int steps = 1; steps <= 1000; ++steps) {
            Step();
            if (follower.CurrentPoint() == point) return steps * 0.02;
        }
        ADD_FAILURE() << "waypoint " << point << " never reached";
        return 0.0;
    }
    static float Z(const waypoint_AI& follower) { return follower.GetTransform().Position().z; }

    World world_;
};

TEST_F(WaypointFollower, AnySegmentTakesOneOverSpeedSeconds) {
    for (float length : {30.0f, 60.0f}) {
        SCOPED_TRACE(length);
        waypoint_AI& follower = Follow({{0, 0, 0}, {0, 0, length}, {0, 0, 2 * length}}, 0.5f);
        StepsUntilPoint(follower, 1);
        Step(51);  // the position lags the parameter by one step
        EXPECT_NEAR(Z(follower), length / 2.0f, 0.01f * length);
        world_.Destroy(follower.Object());
        Step();
    }
}

TEST_F(WaypointFollower, SwitchesThreeUnitsShortOfTheWaypoint) {
    waypoint_AI& follower = Follow({{0, 0, 0}, {0, 0, 30}, {0, 0, 60}}, 0.5f);
    StepsUntilPoint(follower, 1);
    const double seconds = StepsUntilPoint(follower, 2);
    // 27 of 30 units at 15 units per second; the distance is measured before each step's
    // move and the position lags the parameter by a step, so the switch comes a few steps late.
    EXPECT_NEAR(seconds, 1.8, 0.08);
    EXPECT_NEAR(Z(follower), 27.3f, 0.35f);
}

TEST_F(WaypointFollower, WithoutLoopItStopsAtTheLastWaypoint) {
    waypoint_AI& follower = Follow({{0, 0, 0}, {0, 0, 10}}, 2.0f);
    Step(100);
    EXPECT_TRUE(follower.Halted());
    EXPECT_EQ(follower.CurrentPoint(), 1);
    const float stoppedAt = Z(follower);
    EXPECT_GT(stoppedAt, 7.0f);
    Step(50);
    EXPECT_EQ(Z(follower), stoppedAt);
}

TEST_F(WaypointFollower, WithLoopItContinuesWithTheFirstWaypoint) {
    waypoint_AI& follower = Follow({{0, 0, 0}, {0, 0, 10}}, 2.0f, true);
    StepsUntilPoint(follower, 1);
    StepsUntilPoint(follower, 0);
    EXPECT_FALSE(follower.Halted());
}

TEST_F(WaypointFollower, StopDrivingCoastsToRestAtBrakeFactorPerSecondEvenWhilePaused) {
    waypoint_AI& follower = Follow({{0, 0, 0}, {0, 0, 500}}, 4.0f);
    follower.brake_factor = 2.0f;
    Step();
    follower.pause();
    follower.Object().Send(kStopDriving);
    Step(98);
    EXPECT_GT(follower.speed, 0.0f);
    Step(3);
    EXPECT_EQ(follower.speed, 0.0f);
    follower.resume();
    const float z = Z(follower);
    Step(10);
    EXPECT_NEAR(Z(follower), z, 1e-4f);  // speed 0: the segment parameter no longer moves
}

}  // namespace
}  // namespace gf::test
