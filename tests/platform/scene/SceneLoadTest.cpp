/*
 * Checks when a scene change takes effect and which objects live through it. The fixture registers
 * scene 0, built directly, and scene 2, built in four steps, then loads scene 0 at once so that
 * each test starts with a "menu" object. Later loads are only requested, and the tests run frames
 * to carry them out.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

using test::RunFrames;

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.RegisterScene(0, [](SceneLoadContext& context) { context.GetWorld().CreateObject("menu"); });
        world_.RegisterScene(2, [](SceneLoadContext& context) {
            World& world = context.GetWorld();
            for (int i = 0; i < 4; ++i) {
                // The index is copied because a step may run after the loop has ended; the world
                // is captured by reference and outlives the load.
                context.AddStep([&world, i] { world.CreateObject("part" + std::to_string(i)); });
            }
        });
        world_.LoadSceneNow(0);
    }
    World world_;
};

TEST_F(SceneLoadTest, LoadHappensAtEndOfFrameAndKeepsSurvivors) {
    SceneObject& ads = world_.CreateObject("ads");
    world_.KeepAcrossLoads(ads);
    Ref<SceneObject> menu(world_.Find("menu"));
    // Without this, an empty handle would let the later check that the menu is gone pass for
    // nothing.
    ASSERT_TRUE(menu);

    world_.LoadScene(2);
    EXPECT_TRUE(menu);  // not yet
    world_.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(menu);
    EXPECT_EQ(world_.CurrentSceneIndex(), 2);
    EXPECT_NE(world_.Find("part3"), nullptr);
    EXPECT_EQ(world_.Find("ads"), &ads);
}

TEST_F(SceneLoadTest, ReloadRebuildsTheCurrentScene) {
    Ref<SceneObject> menu(world_.Find("menu"));
    world_.ReloadScene();
    world_.RunFrame(0.0);
    // The old handle is empty while the name is found again, so the menu was built anew, not left
    // in place.
    EXPECT_FALSE(menu);
    EXPECT_NE(world_.Find("menu"), nullptr);
}

TEST_F(SceneLoadTest, AsyncLoadReportsRisingProgressAndSwapsAtTheEnd) {
    auto progress = world_.LoadSceneAsync(2);
    std::vector<float> seen;
    // The limit of 20 frames turns a load that never finishes into a failed assertion instead of a
    // hang.
    for (int frame = 0; frame < 20 && !progress->done; ++frame) {
        world_.RunFrame(1.0 / 60.0);
        seen.push_back(progress->progress);
        if (!progress->done) {
            EXPECT_NE(world_.Find("menu"), nullptr);   // the old scene still runs
            EXPECT_EQ(world_.Find("part0"), nullptr);  // the new one is hidden
        }
    }
    ASSERT_TRUE(progress->done);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 3u);
    EXPECT_LT(seen[seen.size() - 2], 1.0f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(world_.Find("menu"), nullptr);
    EXPECT_NE(world_.Find("part0"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneIsRefused) {
    world_.LoadScene(99);
    world_.RunFrame(0.0);
    EXPECT_EQ(world_.CurrentSceneIndex(), 0);
    EXPECT_NE(world_.Find("menu"), nullptr);
}

}  // namespace
}  // namespace gf
