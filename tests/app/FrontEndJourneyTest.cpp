#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunnerFixture.h"
#include "platform/settings/DataDir.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace gf {
namespace {

using nlohmann::json;

/// A player's way through the whole game, headless and scripted by taps from a fresh install.
class FrontEndJourneyTest : public test::HeadlessRunnerFixture {
protected:
    /// Every trace line, in order.
    std::vector<json> TraceLines() const {
        std::vector<json> lines;
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    /// The scenes the run passed through, each once per visit.
    static std::vector<int> Scenes(const std::vector<json>& lines) {
        std::vector<int> scenes;
        for (const json& line : lines) {
            if (scenes.empty() || scenes.back() != line["scene"]) scenes.push_back(line["scene"]);
        }
        return scenes;
    }
    /// Stores `value` under `key` in the run's settings database before the run.
    void Seed(const char* key, int value) {
        std::ostringstream warnings;
        auto store = SqliteSettingsStore::Open(SettingsFilePath(dir_ / "data"), warnings);
        store->SetInt(key, value);
        store->Flush();
    }
    std::vector<std::string> Script(std::vector<std::string> taps) {
        std::vector<std::string> args{"--headless",    "--autopilot",
                                      "--seconds",     "600",
                                      "--trace",       (dir_ / "trace.jsonl").string(),
                                      "--trace-every", "1"};
        for (const std::string& tap : taps) {
            args.push_back("--tap");
            args.push_back(tap);
        }
        return args;
    }
};

TEST_F(FrontEndJourneyTest, FromAFreshInstallThroughTheShowroomIntoARaceAndBackToTheMenu) {
    ASSERT_EQ(Run(Script({"Play", "Race", "Continue", "Continue", "Level1", "Menu"})), 0) << err_.str();
    const std::vector<json> lines = TraceLines();
    // Menu, mode selection, the race mode's pre-race scene (5), the race, the menu again.
    EXPECT_EQ(Scenes(lines), (std::vector<int>{0, 1, 5, 2, 0}));
    const json& last = lines.back();
    EXPECT_EQ(last["screen"]["screens"], json::array({"MainMenu"}));
    EXPECT_EQ(last["timeScale"], 1.0);
    EXPECT_TRUE(last["game"]["GameStatus"].is_string());  // the race was decided
    EXPECT_EQ(last["game"]["Game_Mode"], 1);
    EXPECT_GT(last["settings"]["cash"].get<int>(), 0);  // the race's reward, stored
}

TEST_F(FrontEndJourneyTest, CashEnoughForTheSecondCarBuysItAndTheRaceIsDrivenInIt) {
    Seed("cash", 30000);
    // The showroom's Next shows car 1, Buy buys and selects it, Continue leads to the level map.
    ASSERT_EQ(Run(Script({"Play", "Race", "Continue", "Next", "Buy", "Continue", "Level1", "Menu"})), 0) << err_.str();
    const std::vector<json> lines = TraceLines();
    EXPECT_EQ(Scenes(lines), (std::vector<int>{0, 1, 5, 2, 0}));
    bool racedInCarOne = false;
    for (const json& line : lines) {
        if (line["scene"] == 2 && line["game"]["Car_Id"] == 1) racedInCarOne = true;
    }
    EXPECT_TRUE(racedInCarOne);
    const json& last = lines.back();
    EXPECT_EQ(last["settings"]["CP_1"], 1);
    EXPECT_EQ(last["settings"]["Car_Id"], 1);
    // 30000 paid for the car; what is left is the race's reward.
    EXPECT_GT(last["settings"]["cash"].get<int>(), 0);
    EXPECT_LT(last["settings"]["cash"].get<int>(), 30000);
}

}  // namespace
}  // namespace gf
