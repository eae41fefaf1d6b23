/*
 * Plays the tutorial's three messages in a race scene and checks when each one opens and closes.
 * ShowInstruction(n) closes message n if it is the one on show, and the next opens after about
 * three seconds of real time. After the last message the same wait leads to a check of the race
 * result, which ends the race only if GameStatus has been set.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SceneRefs.h"
#include "race/RaceFixture.h"

namespace gf::test {
namespace {

class GameTutorialTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // Set after the base set-up and before a test calls StartRace, which builds the scene.
        withTutorial_ = true;
    }
    /// The active messages, as 1-based numbers.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < scene_.messages.size(); ++i) {
            if (IsActiveSelf(scene_.messages[i])) out.push_back(static_cast<int>(i) + 1);
        }
        return out;
    }
    GameTutorial& Tutorial() { return *scene_.tutorial; }
};

TEST_F(GameTutorialTest, MessagesFollowEachOtherAndTheLastChecksTheResult) {
    StartRace(0, 2);
    EXPECT_TRUE(IsActiveSelf(scene_.msgPanel));
    EXPECT_EQ(Shown(), std::vector<int>{1});

    Tutorial().ShowInstruction(2);  // not the message on show
    EXPECT_EQ(Shown(), std::vector<int>{1});
    Tutorial().ShowInstruction(1);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(IsActiveSelf(scene_.msgPanel));
    EXPECT_TRUE(Shown().empty());
    Tutorial().ShowInstruction(1);  // already closed
    Tutorial().ShowInstruction(2);  // not open yet
    // The runs of 2.9 and 0.2 seconds bracket the three-second wait: nothing may show before it
    // ends, and message 2 must show just after.
    RunRealSeconds(2.9);
    EXPECT_TRUE(Shown().empty());
    RunRealSeconds(0.2);
    EXPECT_EQ(Shown(), std::vector<int>{2});
    EXPECT_TRUE(IsActiveSelf(scene_.msgPanel));

    Tutorial().ShowInstruction(2);
    RunRealSeconds(3.1);
    EXPECT_EQ(Shown(), std::vector<int>{3});

    // Only the status is set here. The sound and the result panel must come from the check that
    // follows the last message.
    GameManager::Instance(context_).GameStatus = "Win";
    Tutorial().ShowInstruction(3);
    RunRealSeconds(2.9);
    EXPECT_TRUE(clips_->played.empty());
    RunRealSeconds(0.2);
    EXPECT_EQ(clips_->played, std::vector<std::string>{"LevelComplete"});
    EXPECT_FALSE(IsActiveSelf(scene_.msgPanel));
    EXPECT_TRUE(Shown().empty());
    RunUntil([&] { return Phase() == "result shown"; });
    EXPECT_TRUE(IsActiveSelf(Ui().LevelComplete));
}

TEST_F(GameTutorialTest, LastMessageWithoutAResultEndsNothing) {
    StartRace(0, 2);
    for (int n = 1; n <= 3; ++n) {
        Tutorial().ShowInstruction(n);
        // Slightly longer than the wait, so the next message is open before the loop closes it.
        RunRealSeconds(3.1);
    }
    EXPECT_TRUE(Shown().empty());
    RunRealSeconds(3.0);
    EXPECT_TRUE(clips_->played.empty());
    EXPECT_FALSE(IsActiveSelf(Ui().LevelComplete) || IsActiveSelf(Ui().LevelFailed));
}

}  // namespace
}  // namespace gf::test
