/*
 * Lets the autopilot drive a whole race on level 1 and then compares the result dialog with the
 * game's own figures. The stored cash, the player's rank and the summary component supply the
 * expected values, so the test holds for a win as well as a loss. The text is checked first, then
 * the stopped lap clock, then the lines and rows of the position chart.
 */
#include <string>

#include "GameplayFixture.h"
#include "core/HudPaths.h"
#include "core/StoredKeys.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "race/PositionChart.h"
#include "race/ResultSummary.h"

namespace gf::test {
namespace {

using ResultDialogTest = GameplayFixture;

TEST_F(ResultDialogTest, TheDialogTellsThePlaceTimesCashAndUnlockedLevel) {
    // A known balance before the race lets the earnings be worked out afterwards: a stored balance
    // of 1500 would have to read "Cash earned +500    Balance 1500".
    store_.SetInt(keys::kCash.name, 1000);
    OpenRace({.level = 1, .car = 0, .mode = 1, .seed = 3, .autopilot = true});
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 60 * 400 && Phase() != RacePhase::ResultShown; ++i) Frames(1);
    ASSERT_EQ(Phase(), RacePhase::ResultShown);
    const GameManager& game = Game();
    // The outcome of the race is not fixed by the test, so it picks the summary to read and the
    // ending to expect.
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
    // Compares everything from the last "Balance" to the end of the text, so after a loss nothing
    // at all may follow the amount, and after a win just the unlock line.
    EXPECT_EQ(text.substr(text.rfind("Balance")), "Balance " + std::to_string(balance) + unlock) << text;

    // The HUD's lap clock stays on the last lap's time rather than starting a lap nobody drives.
    const ResultSummary* figures = world().FindComponent<ResultSummary>();
    const SceneObject* lapClock = world().FindPath(hud::kLapTime);
    ASSERT_NE(lapClock, nullptr);
    ASSERT_TRUE(figures->BestLap().has_value());
    // The last lap cannot be quicker than the best one, and as one of two laps it must be shorter
    // than the whole race. A clock that had begun a new lap would start near zero and fall below
    // the best.
    EXPECT_GE(figures->LapSeconds(), *figures->BestLap());
    EXPECT_LT(figures->LapSeconds(), figures->Figures().raceSeconds);
    // Half a second more would move a clock that was still running.
    Frames(30);
    EXPECT_EQ(lapClock->GetComponent<Text>()->text, "TIME " + FormatRaceTime(figures->LapSeconds()));

    // Beside the figures, the chart of the player's position: a row per car and a line from GO
    // to the finishing place, drawn inside its plot.
    const SceneObject* plot = summary->Parent()->FindChild("Chart/Plot");
    ASSERT_NE(plot, nullptr);
    const std::vector<int> history = world().FindComponent<ResultSummary>()->PositionHistory();
    ASSERT_GT(history.size(), 60u) << "a sample a second over a race of minutes";
    EXPECT_EQ(history.back(), game.Player_Rank);
    int rows = 0;
    int segments = 0;
    const glm::vec2 size = plot->GetComponent<UiRect>()->sizeDelta;
    for (const Transform* child : plot->GetTransform().Children()) {
        const SceneObject& part = child->Object();
        if (part.Name().rfind("Row", 0) == 0) ++rows;
        if (part.Name().rfind("Line", 0) != 0) continue;
        ++segments;
        // The check is made on each line's anchored position, measured within the plot's size, and
        // not on its two ends.
        const glm::vec2 centre = part.GetComponent<UiRect>()->anchoredPosition;
        EXPECT_TRUE(centre.x >= 0 && centre.x <= size.x && centre.y >= 0 && centre.y <= size.y) << part.Name();
    }
    EXPECT_EQ(rows, 4);
    EXPECT_GT(segments, 10);
    EXPECT_LE(segments, PositionChart::kMaxSegments);
}

}  // namespace
}  // namespace gf::test
