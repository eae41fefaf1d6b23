#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/HeadlessRunnerFixture.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// Headless runs from the main menu driven by scripted taps, each in a fresh data folder.
class TapScriptTest : public test::HeadlessRunnerFixture {
protected:
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        return HeadlessRunnerFixture::Run(std::move(args));
    }
    /// A run that leaves the data folder to the environment, as a player's would.
    int RunWithoutDataDir(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        const auto parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        out_.str("");
        err_.str("");
        return RunHeadless(parsed.options, out_, err_);
    }
    /// The last line of the trace written to trace.jsonl.
    json LastTraceLine() const {
        std::ifstream in(dir_ / "trace.jsonl");
        std::string line;
        std::string last;
        while (std::getline(in, line)) last = line;
        return json::parse(last);
    }
    std::string Trace() const { return (dir_ / "trace.jsonl").string(); }
};

TEST(CommandLine, TapTakesANameAndAnOptionalSecond) {
    const auto parsed = ParseCommandLine({"--tap", "Play", "--tap=Pause/Retry@2.5", "--tap", "Race@0"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.taps,
              (std::vector<ScriptedTap>{{"Play", std::nullopt}, {"Pause/Retry", 2.5}, {"Race", 0.0}}));
    for (const char* bad : {"", "@2", "Play@", "Play@x", "Play@-1", "Play@inf", "Pl ay"}) {
        EXPECT_NE(ParseCommandLine({"--tap", bad}).error, "") << bad;
    }
}

TEST_F(TapScriptTest, TapsFindTheirButtonsThroughTheScreensAndTheTraceShowsWhatThePlayerSees) {
    ASSERT_EQ(Run({"--tap", "Play", "--tap", "Race", "--seconds", "2", "--trace", Trace(), "--trace-every", "0.5"}), 0)
        << err_.str();
    const json last = LastTraceLine();
    EXPECT_EQ(last["scene"], 1);
    EXPECT_EQ(last["game"]["Game_Mode"], 1);
    EXPECT_EQ(last["screen"]["screens"], json::array({"ModeSelection"}));
    EXPECT_EQ(last["screen"]["dialogs"], json::array());
    EXPECT_EQ(last["screen"]["labels"]["Title"], "CHOOSE A MODE");
    EXPECT_EQ(last["screen"]["buttons"]["Continue"]["interactable"], true);
    EXPECT_EQ(last["screen"]["buttons"]["Continue"]["caption"], "CONTINUE");
    EXPECT_EQ(last["screen"]["buttons"]["Race"]["caption"], "RACE");
}

TEST_F(TapScriptTest, ATimedTapOnAButtonThatIsNotThereEndsTheRunNamingWhatIsVisible) {
    EXPECT_EQ(Run({"--tap", "Nope@0.5", "--seconds", "2"}), 1);
    EXPECT_NE(err_.str().find("--tap Nope at 0.50 s: no visible button named \"Nope\""), std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find("Play"), std::string::npos) << err_.str();

    // The exit dialog lies over the menu: its buttons can be tapped, the menu's cannot.
    EXPECT_EQ(Run({"--tap", "Quit", "--tap", "Play@1", "--seconds", "2"}), 1);
    EXPECT_NE(err_.str().find("\"Play\" is covered by another widget"), std::string::npos) << err_.str();
}

TEST_F(TapScriptTest, AnUntimedTapWaitsForItsButtonButNotForever) {
    EXPECT_EQ(Run({"--tap", "Continue", "--seconds", "910"}), 1);
    EXPECT_NE(err_.str().find("no visible button named \"Continue\""), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("waited 900 s"), std::string::npos) << err_.str();
}

TEST_F(TapScriptTest, InputStreamTapsAndQuittingEndTheRun) {
    const fs::path input = dir_ / "taps.jsonl";
    std::ofstream(input)
        << "{\"t\": 0.5, \"tap\": \"s_off\"}\n{\"t\": 1.0, \"tap\": \"Quit\"}\n{\"t\": 1.5, \"tap\": \"Yes\"}\n";
    // Without ads: the exit dialog's cross-promotion panel would hold the quit for 5 s.
    ASSERT_EQ(
        Run({"--input", input.string(), "--no-ads", "--seconds", "30", "--trace", Trace(), "--trace-every", "0.25"}), 0)
        << err_.str();
    const json last = LastTraceLine();
    EXPECT_EQ(last["settings"]["Sound_Status"], 1);
    EXPECT_LT(last["time"].get<double>(), 2.0);  // the game quit long before the limit
    EXPECT_NE(out_.str().find("scene 0"), std::string::npos) << out_.str();

    std::ofstream(input) << "{\"t\": 0.5, \"tap\": 3}\n";
    EXPECT_EQ(Run({"--input", input.string(), "--frames", "1"}), 2);
    EXPECT_NE(err_.str().find(":1: \"tap\" must name a button"), std::string::npos) << err_.str();
}

TEST_F(TapScriptTest, TheRaceDialogsRetryGoOnToTheNextLevelAndLeadBackToTheMenu) {
    // The autopilot drives every race; each tap waits for its result dialog. Seed 2: a run
    // whose second race the autopilot wins, so "Next" is offered.
    ASSERT_EQ(Run({"--scene", "2", "--autopilot", "--seed", "2", "--tap", "Retry", "--tap", "Next", "--tap", "Menu",
                   "--seconds", "900", "--trace", Trace(), "--trace-every", "1"}),
              0)
        << err_.str();
    std::ifstream in(dir_ / "trace.jsonl");
    std::vector<std::pair<int, int>> sceneAndLevel;  // as they change
    for (std::string line; std::getline(in, line);) {
        const json entry = json::parse(line);
        const std::pair<int, int> now{entry["scene"], entry["game"]["CurrentLevel"]};
        if (sceneAndLevel.empty() || sceneAndLevel.back() != now) sceneAndLevel.push_back(now);
    }
    EXPECT_EQ(sceneAndLevel, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {0, 2}}));
    // The result dialogs, shown with time frozen, are in the trace all the same.
    const std::string trace = Slurp(dir_ / "trace.jsonl");
    EXPECT_NE(trace.find("\"dialogs\":[\"LevelComplete\"]"), std::string::npos);
    const json last = LastTraceLine();
    EXPECT_EQ(last["timeScale"], 1.0);  // the menu undid the result dialog's frozen time
    EXPECT_EQ(last["screen"]["screens"], json::array({"MainMenu"}));
    EXPECT_EQ(last["settings"]["Is_Played_Once"], 1);
    EXPECT_GT(last["settings"]["cash"].get<int>(), 0);
}

TEST_F(TapScriptTest, ADemoRaceLeavesThePlayersDataFolderAlone) {
    const fs::path player = dir_ / "player";
    setenv("GRIDFIRE_DATA_DIR", player.c_str(), 1);
    EXPECT_EQ(RunWithoutDataDir({"--race", "--autopilot", "--max-seconds", "3", "--json"}), 0) << err_.str();
    unsetenv("GRIDFIRE_DATA_DIR");
    EXPECT_FALSE(fs::exists(player)) << "the demo wrote to " << player;
    EXPECT_NE(out_.str().find("\"cash_before\":0"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace gf
