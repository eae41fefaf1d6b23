/*
 * Exercises track handling from JSON text to a world with physics. Parsing must reject bad text
 * with a message that opens with file and line, building the "canyon" track must give markers
 * whose index equals their checkpoint number, and rays cast down onto the result must tell street
 * from shoulder. The builder test installs the engine services first, builds, then runs one frame
 * before it casts rays. The look-ahead checks stand apart and need no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/EngineSetup.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackFile.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "race/CheckPointScript.h"
#include "race/track/RacingLine.h"
#include "race/track/RacingLineTracker.h"

namespace gf {
namespace {

TEST(TrackData, ErrorsNameTheFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"points\": [[0,0,0],[100,0,0],[100,0,100],[0,0,100]],\n  \"width\": 3\n}", "t.json:3: "},
        {"{\n  \"points\": [[0,0,0],[1,0]]\n}", "t.json:2: "},
        {"{\n  \"name\": \"x\",\n  \"laps\": 2,\n  \"bogus\": 1,\n  \"points\": "
         "[[0,0,0],[99,0,0],[99,0,99],[0,0,99]]\n}",
         "t.json:4: "},
        {"{\n  \"points\": [[0,0,0],[99,0,0],[99,0,99],[0,0,99]],\n  \"props\": [{\"kind\": \"rocket\"}]\n}",
         "t.json:3: "},
        {"{\n  \"name\": \"x\",\n  \"laps\": \n}", "t.json:4: "},
        {"{ \"name\": \"no points\" }", "t.json:1: "},
    };
    for (const Case& c : cases) {
        const TrackLoad load = ParseTrack(c.text, "t.json");
        EXPECT_FALSE(load.track) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the wording after the line number stays free.
        EXPECT_EQ(load.error.rfind(c.expected, 0), 0u) << load.error;
    }
}

TEST(TrackBuilder, BuildsNumberedCheckpointsAndASurfaceToStandOn) {
    World world;
    InstallEngineServices(world);
    const BuiltTrack track = BuildTrack(world, *LoadNamedTrack("canyon").track, 8);
    // Entry 0 stays empty so that checkpoint k sits at index k; 14 checkpoints therefore take 15
    // entries.
    ASSERT_EQ(track.markers.checkpoints.size(), 15u);
    EXPECT_FALSE(track.markers.checkpoints[0]);
    for (int k = 1; k <= 14; ++k) {
        ASSERT_TRUE(track.markers.checkpoints[k]);
        EXPECT_EQ(track.markers.checkpoints[k]->GetComponent<CheckPoint_Script>()->Check_Val, k);
        EXPECT_TRUE(track.markers.checkpoints[k]->CompareTag("CheckPoint"));
    }
    EXPECT_FALSE(track.markers.trackBarrier->ActiveSelf());
    EXPECT_TRUE(track.markers.startBlocker->ActiveSelf());
    EXPECT_GT(track.markers.directions.size(), 40u);
    world.RunFrame(0.02);

    // A ray down onto every grid slot lands on the asphalt; one beside the track on the shoulder.
    auto* physics = world.GetService<PhysicsWorld>();
    for (int slot = 0; slot < 8; ++slot) {
        float lateral = 0.0f;
        const TrackFrame frame = track.layout->GridSlot(slot, &lateral);
        // The ray starts 5 above the slot and reaches 20 down, so it still hits when the surface
        // lies somewhat below the frame's position.
        const auto hit =
            physics->Raycast(frame.position + frame.right * lateral + glm::vec3(0, 5, 0), {0, -1, 0}, 20.0f);
        ASSERT_TRUE(hit) << slot;
        EXPECT_TRUE(hit->object->CompareTag("street")) << hit->object->Tag();
    }
    const TrackFrame mid = track.layout->Path().At(track.layout->Path().Length() * 0.5f);
    const auto shoulder = physics->Raycast(mid.position + mid.right * 9.0f + glm::vec3(0, 5, 0), {0, -1, 0}, 20.0f);
    ASSERT_TRUE(shoulder);
    // A hit is required first, so this proves there is ground 9 to the right of the path that is
    // not street.
    EXPECT_FALSE(shoulder->object->CompareTag("street"));
}

TEST(RacingLineTracker, LookaheadMatchesTheDriversDistanceCaution) {
    EXPECT_FLOAT_EQ(RacingLineTracker::LookaheadFor(220.0f, 220.0f), 100.0f);
    // Half of top speed: the driver's caution 1 − d/100 must leave 0.5 → d = 100 · (1 − 0.5/0.95).
    EXPECT_NEAR(RacingLineTracker::LookaheadFor(110.0f, 220.0f), 100.0f * (1.0f - 0.5f / 0.95f), 1e-3f);
    // At standstill the same formula gives 100 · (1 − 1/0.95), about −5.3, so the minimum has to
    // take over.
    EXPECT_FLOAT_EQ(RacingLineTracker::LookaheadFor(0.0f, 220.0f), RacingLineTracker::kMinLookahead);
}

}  // namespace
}  // namespace gf
