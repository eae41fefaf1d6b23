#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LoadingAnimation.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace gf::test {
namespace {

class LoadingAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& object = world_.CreateObject("Loading");
        label_ = &object.AddComponent<Text>();
        label_->text = "as built";
        object.AddComponent<loadingAnimation>().Loading_text = "Loading";
    }
    /// The label after each of `count` frames of `dt` seconds, keeping only the changes.
    std::vector<std::string> Shown(int count, double dt) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            world_.RunFrame(dt);
            if (shown.empty() || shown.back() != label_->text) shown.push_back(label_->text);
        }
        return shown;
    }

    World world_;
    Text* label_ = nullptr;
};

TEST_F(LoadingAnimationTest, CyclesFiveStepsEveryPointThreeSeconds) {
    // 0.1 s frames: the first step at once, then one every third frame, a cycle per 1.5 s.
    const std::vector<std::string> cycle{"Loading.", "Loading..", "Loading...", "Loading....", "Loading"};
    std::vector<std::string> twice = cycle;
    twice.insert(twice.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(Shown(29, 0.1), twice);
}

TEST_F(LoadingAnimationTest, StandsStillAtTimeScaleZero) {
    world_.RunFrame(0.1);
    world_.RunFrame(0.3);
    ASSERT_EQ(label_->text, "Loading..");
    world_.GetTime().SetTimeScale(0.0f);
    EXPECT_EQ(Shown(60, 0.1), std::vector<std::string>{"Loading.."});
    world_.GetTime().SetTimeScale(1.0f);
    EXPECT_EQ(Shown(4, 0.1).back(), "Loading...");
}

}  // namespace
}  // namespace gf::test
