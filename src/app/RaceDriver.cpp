#include "app/RaceDriver.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/RaceReadout.h"
#include "combat/LiveProjectiles.h"
#include "content/combat/CarWeapons.h"
#include "core/AdMessages.h"
#include "core/GameManager.h"
#include "core/GameplayOptions.h"
#include "core/RaceTags.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "core/WeaponMessages.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/ui/PointerDriver.h"

namespace gf {
namespace {

// The result as players read it: "won", "lost" or "none".
std::string ResultWord(const nlohmann::json& result) {
    // A race without a result has null here; any text other than the winning one counts as lost.
    if (!result.is_string()) return "none";
    return result == kResultWin ? "won" : "lost";
}

// The finishing place, or why the player has none.
std::string PlaceWord(const nlohmann::json& report) {
    // Rank 0 means that no place was given, so the player's car is then searched for a reason. Its
    // hit points may be null, hence the type check before the comparison.
    if (const int place = report["player_rank"].get<int>(); place > 0) return std::to_string(place);
    for (const nlohmann::json& car : report["cars"]) {
        if (car["tag"] == race_tags::kPlayer && car["hp"].is_number() && car["hp"].get<double>() <= 0.0) {
            return "destroyed";
        }
    }
    return "not finished";
}

}  // namespace

using nlohmann::json;

int RaceDriver::StartScene() const { return scenes::kGameplay; }

void RaceDriver::Prepare(RunContext& context) {
    GameManager& game = GameManager::Instance(context);
    game.Game_Mode = options_.mode;
    game.CurrentLevel = options_.level;
    game.Car_Id = options_.car;
    GameplayOptions::Of(context).autopilot = options_.autopilot;
    cashBefore_ = ReadKey(context.Settings(), keys::kCash);
    // Both sides' loadouts count, since shots from either may be in flight at the end: lifetimes
    // of 3 and 5 seconds give 5.
    for (const char* loadout : {kPlayerLoadout, kRivalLoadout}) {
        longestLifetime_ = std::max(longestLifetime_, double{LoadNamedLoadout(loadout).loadout.LongestLifetime()});
    }
}

void RaceDriver::BeforeFrame(World& world) {
    standIn_.BeforeFrame(world);
    Track(world);
    // The empty text marks the first frame with a result. Without that test, each later frame
    // would push countAt_ further ahead and the settling would not end. The report is taken before
    // settling, so what happens afterwards cannot change it.
    if (RaceReadout(world).Phase() == "result shown" && resultReport_.empty()) {
        resultReport_ = TakeReport(world);
        SettleProjectiles(world);
    }
}

void RaceDriver::Track(World& world) {
    const RaceReadout race(world);
    const std::string phase = race.Phase();
    // The race skips the mode selection, whose continue button takes the menus' banner away.
    if (!bannerHidden_ && phase == "briefing") {
        bannerHidden_ = true;
        if (SceneObject* ads = world.Find(kAdsObjectName)) ads->Send(kHideBanner);
    }
    if (levelRaced_ == 0 && phase == "briefing") {
        // The race shows the level the controller fitted the asked one to.
        levelRaced_ = race.Get<int>("race/CurrentLevel", options_.level);
        levelCount_ = race.Get<int>("race/levelCount", 0);
    }
    const double now = world.GetTime().GameTime();
    // Only the first racing frame sets the start, so returning from a pause does not restart the
    // clock. Negative means not reached yet.
    if (phase == "racing" && raceStart_ < 0.0) raceStart_ = now;
    if ((phase == "end sequence" || phase == "result shown") && raceEnd_ < 0.0) raceEnd_ = now;
}

void RaceDriver::SettleProjectiles(World& world) {
    // The race is decided: shots still in flight may land, but no longer count as hits.
    for (const char* tag : {race_tags::kPlayer, race_tags::kEnemy}) {
        for (SceneObject* car : world.FindAllWithTag(tag)) car->Broadcast(kCeaseFire);
    }
    // countAt_ is in game time, which must run for it to be reached. With a longest lifetime of 4
    // s and a result at 90 s, counting starts at 94.5 s.
    world.GetTime().SetTimeScale(1.0f);
    // Half a second beyond the longest lifetime covers the frame in which each one ends.
    countAt_ = world.GetTime().GameTime() + longestLifetime_ + 0.5;
}

bool RaceDriver::Finished(const World& world) const {
    // Real time bounds a race that stays frozen (a dialog nobody closes) as game time cannot.
    const Time& time = world.GetTime();
    // The game-time limit applies only until the result shows, so it cannot cut the settling
    // short. The real-time limit holds throughout: maxSeconds of 300 gives 660 s.
    const bool settled = countAt_ >= 0.0 && time.GameTime() >= countAt_;
    return settled || (countAt_ < 0.0 && time.GameTime() >= options_.maxSeconds) ||
           time.RealTime() >= 2.0 * options_.maxSeconds + 60.0;
}

int RaceDriver::Report(const World& world, long long frames, double wallSeconds, std::ostream& out) {
    json report = json::parse(resultReport_.empty() ? TakeReport(world) : resultReport_);
    const double gameTime = world.GetTime().GameTime();
    report["sim_speed"] = wallSeconds > 0.0 ? gameTime / wallSeconds : 0.0;
    report["frames"] = frames;
    // Without the counter the report says null, which stays distinct from a count of zero.
    const auto* counter = world.GetService<LiveProjectiles>();
    report["live_projectiles"] = counter ? json(counter->Count()) : json(nullptr);
    if (options_.json) {
        out << report.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        return 0;
    }
    out << "race: mode " << options_.mode << ", level " << report["level"];
    // If the race reports level 10 of 10 for --level 12, the line adds "(--level 12 is beyond the
    // 10 levels)".
    if (report["level"] != options_.level) {
        out << " (--level " << options_.level << " is beyond the " << levelCount_ << " levels)";
    }
    out << ", car " << options_.car << "\n"
        << "  result " << ResultWord(report["result"]) << ", finished " << PlaceWord(report) << ", live rank "
        << report["live_rank"] << ", cash " << cashBefore_ << " -> " << report["cash_after"] << "\n"
        << std::fixed << std::setprecision(1) << "  race time " << report["race_time"].get<double>() << " s, "
        << report["sim_speed"].get<double>() << "x real time, live projectiles " << report["live_projectiles"] << "\n";
    // std::left stays in force for the rows below, while setw covers one field only and is
    // repeated for each.
    out << "  " << std::left << std::setw(14) << "car" << std::setw(8) << "tag" << std::setw(6) << "laps"
        << std::setw(12) << "checkpoint" << std::setw(10) << "finished"
        << "hp\n";
    for (const json& car : report["cars"]) {
        // Values are taken out of the JSON first: streamed directly, text would appear in quotes
        // and the width would be read as an indent.
        out << "  " << std::setw(14) << car["name"].get<std::string>() << std::setw(8) << car["tag"].get<std::string>()
            << std::setw(6) << car["laps"].get<int>() << std::setw(12) << car["checkpoint"].get<int>() << std::setw(10)
            << (car["finished"].get<bool>() ? "yes" : "no") << car["hp"] << '\n';
    }
    return 0;
}

std::string RaceDriver::TakeReport(const World& world) const {
    const RaceReadout race(world);
    json cars = json::array();
    for (const std::string& car : race.Cars()) cars.push_back(race.CarEntry(car));
    const std::string status = race.Get<std::string>("race/GameStatus", "");
    const double bestLap = race.Get<double>("race/bestLap", 0.0);
    const double gameTime = world.GetTime().GameTime();
    // A race cut off before its end is timed up to now: started at 3.5 s and stopped at 93.5 s, it
    // reports 90 s. One that never started reports 0.
    const double end = raceEnd_ >= 0.0 ? raceEnd_ : gameTime;
    json report = {{"level", levelRaced_ > 0 ? levelRaced_ : options_.level},
                   {"result", status.empty() ? json(nullptr) : json(status)},
                   {"player_rank", race.Get<int>("race/Player_Rank", 0)},
                   {"live_rank", race.Get<int>("race/liveRank", 0)},
                   {"cash_before", cashBefore_},
                   {"cash_after", ReadKey(world.Context().Settings(), keys::kCash)},
                   {"race_time", raceStart_ >= 0.0 ? end - raceStart_ : 0.0},
                   {"best_lap", bestLap > 0.0 ? json(bestLap) : json(nullptr)},
                   {"cars", std::move(cars)}};
    return report.dump();
}

}  // namespace gf
