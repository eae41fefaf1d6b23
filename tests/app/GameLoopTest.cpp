#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunnerFixture.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace gf {
namespace {

using nlohmann::json;

/// The whole game from a fresh install, driven headless by scripted taps: menu, mode, showroom,
/// level map, a race on autopilot, its result, back to the menu; then a purchase and a race in
/// the new car. Every run ends by quitting from the menu's exit dialog.
class GameLoopTest : public test::HeadlessRunnerFixture {
protected:
    int Play(std::vector<std::string> taps, const std::string& trace) {
        // Seed 1: a run whose first race the autopilot wins (the story below follows a win),
        // and not narrowly, so small changes to the physics leave it a win.
        std::vector<std::string> args{"--headless", "--autopilot", "--seconds", "900", "--seed", "1",
                                      "--trace", (dir_ / trace).string(), "--trace-every", "0.25"};
        for (std::string& tap : taps) {
            args.push_back("--tap");
            args.push_back(std::move(tap));
        }
        return Run(std::move(args));
    }
    std::vector<json> Trace(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    /// The screens the trace passed through, each once per visit.
    static std::vector<std::string> Screens(const std::vector<json>& trace) {
        std::vector<std::string> seen;
        for (const json& line : trace) {
            for (const json& screen : line["screen"]["screens"]) {
                if (seen.empty() || seen.back() != screen.get<std::string>()) seen.push_back(screen);
            }
        }
        return seen;
    }
    void AddStoredCash(int amount) {
        std::ostringstream warnings;
        auto store = SqliteSettingsStore::Open(dir_ / "data" / "settings.db", warnings);
        ASSERT_TRUE(store) << warnings.str();
        store->SetInt("cash", store->GetInt("cash", 0) + amount);
        store->Flush();
    }
};

TEST_F(GameLoopTest, FromAFreshInstallThroughARaceBackToTheMenuThenANewCarAndARaceInIt) {
    // The second "Continue" waits until mode selection has made way for the showroom.
    ASSERT_EQ(Play({"Play", "Race", "Continue", "Continue@3", "Level1", "Menu", "Quit", "ClosePromotion", "Yes"},
                   "first.jsonl"),
              0)
        << err_.str();
    const std::vector<json> first = Trace("first.jsonl");
    ASSERT_FALSE(first.empty());
    const std::vector<std::string> expected{"MainMenu", "ModeSelection", "Showroom", "LevelMap", "HUD", "MainMenu"};
    EXPECT_EQ(Screens(first), expected);
    const json& back = first.back();
    EXPECT_EQ(back["scene"], 0);
    EXPECT_EQ(back["timeScale"], 1.0);
    const int reward = back["settings"]["cash"];
    EXPECT_GT(reward, 0) << "the race paid its reward into the stored cash";
    EXPECT_EQ(back["settings"]["level"], 2) << "the win opened level 2";
    EXPECT_EQ(back["game"]["Car_Id"], 0);

    // Topped up to the second car's price, the player buys it and races it on level 2. Having
    // raced, Continue asks for a video ad; none has loaded so soon after start, so the
    // cross-promotion panel comes up and is closed first.
    AddStoredCash(30000 - reward);
    ASSERT_EQ(Play({"Play", "Race", "Continue", "ClosePromotion", "Next", "Buy", "Continue", "Level2", "Menu", "Quit",
                    "ClosePromotion", "Yes"},
                   "second.jsonl"),
              0)
        << err_.str();
    const std::vector<json> second = Trace("second.jsonl");
    ASSERT_FALSE(second.empty());
    bool racedInCarOne = false;
    for (const json& line : second) {
        if (line["scene"] == 2 && line["game"]["GameStatus"].is_null()) {
            EXPECT_EQ(line["game"]["Car_Id"], 1);
            EXPECT_EQ(line["game"]["CurrentLevel"], 2);
            racedInCarOne = true;
        }
    }
    EXPECT_TRUE(racedInCarOne);
    const json& after = second.back();
    EXPECT_EQ(after["scene"], 0);
    EXPECT_EQ(after["settings"]["CP_1"], 1);
    EXPECT_EQ(after["settings"]["Car_Id"], 1);
    EXPECT_GT(after["settings"]["cash"].get<int>(), 0) << "paid out of a balance that the purchase emptied";
    EXPECT_LT(after["settings"]["cash"].get<int>(), 30000);
}

}  // namespace
}  // namespace gf
