#include <string>

#include "GameplayFixture.h"
#include "core/StoredKeys.h"
#include "platform/ui/Text.h"

namespace gf::test {
namespace {

using ResultDialogTest = GameplayFixture;

TEST_F(ResultDialogTest, TheDialogTellsThePlaceTimesCashAndUnlockedLevel) {
    store_.SetInt(keys::kCash.name, 1000);
    OpenRace({.level = 1, .car = 0, .mode = 1, .seed = 3, .autopilot = true});
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 60 * 400 && Phase() != RacePhase::ResultShown; ++i) Frames(1);
    ASSERT_EQ(Phase(), RacePhase::ResultShown);
    const GameManager& game = Game();
    const bool won = game.StatusIs(kResultWin);
    const SceneObject* summary = world().FindPath(won ? race_ui::kWinSummary : race_ui::kLossSummary);
    ASSERT_NE(summary, nullptr);
    const std::string text = summary->GetComponent<Text>()->text;
    const int balance = ReadKey(store_, keys::kCash);
    EXPECT_NE(text.find("Finished " + std::to_string(game.Player_Rank)), std::string::npos) << text;
    EXPECT_NE(text.find(" of 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Race time "), std::string::npos) << text;
    EXPECT_EQ(text.find("Best lap -"), std::string::npos) << "two laps were driven: " << text;
    EXPECT_NE(text.find("Cash earned +" + std::to_string(balance - 1000) + "    Balance " + std::to_string(balance)),
              std::string::npos)
        << text;
    const std::string unlock = won ? "\nLevel 2 unlocked!" : "";
    EXPECT_EQ(text.substr(text.rfind("Balance")), "Balance " + std::to_string(balance) + unlock) << text;
}

}  // namespace
}  // namespace gf::test
