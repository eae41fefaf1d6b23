#include "app/RaceDriver.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include <nlohmann/json.hpp>

#include "combat/AILook.h"
#include "combat/DamageManager.h"
#include "combat/LiveProjectiles.h"
#include "combat/WeaponController.h"
#include "content/combat/CarWeapons.h"
#include "content/hud/GameplayHud.h"
#include "core/GameplayOptions.h"
#include "content/race/RaceDialogs.h"
#include "core/GameManager.h"
#include "core/RaceTags.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "platform/scene/World.h"
#include "platform/settings/ActiveSettings.h"
#include "platform/ui/PointerDriver.h"
#include "race/LevelManager.h"
#include "race/PlayerCarCollision.h"
#include "race/RaceProgress.h"
#include "race/ResultSummary.h"

namespace gf {
namespace {

using nlohmann::json;

const LevelManager* Controller(const World& world) { return world.FindComponent<LevelManager>(); }

int LiveRank(const World& world) {
    for (const Player_CarCollision* player : world.FindComponents<Player_CarCollision>()) {
        if (const Car_Rank_Manager* record = player->rank_manager.Get()) return record->Rank;
    }
    return 0;
}

json CarEntry(const RaceProgress& progress) {
    const SceneObject& car = progress.Object();
    json entry = {{"name", car.Name()},
                  {"tag", car.Tag()},
                  {"laps", progress.Total_Lap - progress.Lap_Remaining},
                  {"checkpoint", progress.CheckPointId()},
                  {"finished", progress.Finished()},
                  {"hp", nullptr}};
    if (const DamageManager* damage = car.GetComponent<DamageManager>()) entry["hp"] = damage->HP;
    return entry;
}

// The player's best lap in seconds, null before a lap is completed.
json BestLap(const World& world) {
    const ResultSummary* summary = world.FindComponent<ResultSummary>();
    const auto best = summary ? summary->Figures().bestLapSeconds : std::nullopt;
    return best ? json(*best) : json(nullptr);
}

// The result as players read it: "won", "lost" or "none".
std::string ResultWord(const json& result) {
    if (!result.is_string()) return "none";
    return result == kResultWin ? "won" : "lost";
}

// The finishing place, or why the player has none.
std::string PlaceWord(const json& report) {
    if (const int place = report["player_rank"].get<int>(); place > 0) return std::to_string(place);
    for (const json& car : report["cars"]) {
        if (car["tag"] == race_tags::kPlayer && car["hp"].is_number() && car["hp"].get<double>() <= 0.0) {
            return "destroyed";
        }
    }
    return "not finished";
}

}  // namespace

int RaceDriver::StartScene() const { return scenes::kGameplay; }

void RaceDriver::Prepare() {
    GameManager& game = GameManager::Instance();
    game.Game_Mode = options_.mode;
    game.CurrentLevel = options_.level;
    game.Car_Id = options_.car;
    CurrentGameplayOptions().autopilot = options_.autopilot;
    cashBefore_ = ReadKey(ActiveSettings(), keys::kCash);
    for (const char* loadout : {kPlayerLoadout, kRivalLoadout}) {
        longestLifetime_ = std::max(longestLifetime_, double{LoadNamedLoadout(loadout).loadout.LongestLifetime()});
    }
}

void RaceDriver::BeforeFrame(World& world) {
    const LevelManager* controller = Controller(world);
    if (!controller) return;
    const RacePhase phase = controller->Phase();
    // The briefing is closed the way a player does it: a tap on its start button.
    if (phase == RacePhase::Briefing && !briefingClosed_) {
        briefingClosed_ = PointerDriver(world).Click(race_ui::kBriefingStart);
        // The briefing shows the level the controller fitted the asked one to.
        levelRaced_ = GameManager::Instance().CurrentLevel;
        levelCount_ = static_cast<int>(controller->Levels.size());
    }
    const double now = world.GetTime().GameTime();
    if (phase == RacePhase::Racing && raceStart_ < 0.0) raceStart_ = now;
    // The tap is repeated until it lands: the HUD swaps the automatic-fire button for the
    // manual one when it does (a cover may still lie over the HUD in the first frames).
    if (phase == RacePhase::Racing && options_.autopilot && !autoFireOn_) {
        const SceneObject* manual = world.FindPath(hud::kShootManual);
        autoFireOn_ = manual && manual->ActiveSelf();
        if (!autoFireOn_) PointerDriver(world).Click(hud::kShootAuto);
    }
    ChooseWeapon(world, phase);
    if ((phase == RacePhase::EndSequence || phase == RacePhase::ResultShown) && raceEnd_ < 0.0) raceEnd_ = now;
    if (phase == RacePhase::ResultShown && resultReport_.empty()) {
        resultReport_ = TakeReport(world);
        SettleProjectiles(world);
    }
}

void RaceDriver::ChooseWeapon(World& world, RacePhase phase) {
    if (!options_.weapon || weaponChosen_ || phase != RacePhase::Racing) return;
    // As with automatic fire, the tap is repeated until the player's car carries the weapon.
    for (const Player_CarCollision* player : world.FindComponents<Player_CarCollision>()) {
        const auto* weapons = player->Object().GetComponent<WeaponController>();
        weaponChosen_ = weapons && weapons->CurrentWeapon == *options_.weapon;
    }
    if (!weaponChosen_) PointerDriver(world).Click(std::string(hud::kWeaponPrefix) + std::to_string(*options_.weapon));
}

void RaceDriver::SettleProjectiles(World& world) {
    for (WeaponController* weapons : world.FindComponents<WeaponController>(true)) weapons->SetEnabled(false);
    for (AILook* aimer : world.FindComponents<AILook>(true)) aimer->SetEnabled(false);
    // The race is decided: shots still in flight may land, but no longer count as hits.
    for (DamageManager* damage : world.FindComponents<DamageManager>(true)) damage->HP = 0.0f;
    world.GetTime().SetTimeScale(1.0f);
    // Half a second beyond the longest lifetime covers the frame in which each one ends.
    countAt_ = world.GetTime().GameTime() + longestLifetime_ + 0.5;
}

bool RaceDriver::Finished(const World& world) const {
    // Real time bounds a race that stays frozen (a dialog nobody closes) as game time cannot.
    const Time& time = world.GetTime();
    const bool settled = countAt_ >= 0.0 && time.GameTime() >= countAt_;
    return settled || (countAt_ < 0.0 && time.GameTime() >= options_.maxSeconds) ||
           time.RealTime() >= 2.0 * options_.maxSeconds + 60.0;
}

int RaceDriver::Report(const World& world, long long frames, double wallSeconds, std::ostream& out) {
    json report = json::parse(resultReport_.empty() ? TakeReport(world) : resultReport_);
    const double gameTime = world.GetTime().GameTime();
    report["sim_speed"] = wallSeconds > 0.0 ? gameTime / wallSeconds : 0.0;
    report["frames"] = frames;
    const auto* counter = world.GetService<LiveProjectiles>();
    report["live_projectiles"] = counter ? json(counter->Count()) : json(nullptr);
    if (options_.json) {
        out << report.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        return 0;
    }
    out << "race: mode " << options_.mode << ", level " << report["level"];
    if (report["level"] != options_.level) {
        out << " (--level " << options_.level << " is beyond the " << levelCount_ << " levels)";
    }
    out << ", car " << options_.car << "\n"
        << "  result " << ResultWord(report["result"]) << ", finished " << PlaceWord(report)
        << ", live rank " << report["live_rank"] << ", cash " << cashBefore_ << " -> " << report["cash_after"] << "\n"
        << std::fixed << std::setprecision(1) << "  race time " << report["race_time"].get<double>() << " s, "
        << report["sim_speed"].get<double>() << "x real time, live projectiles " << report["live_projectiles"]
        << "\n";
    out << "  " << std::left << std::setw(14) << "car" << std::setw(8) << "tag" << std::setw(6) << "laps"
        << std::setw(12) << "checkpoint" << std::setw(10) << "finished" << "hp\n";
    for (const json& car : report["cars"]) {
        out << "  " << std::setw(14) << car["name"].get<std::string>() << std::setw(8) << car["tag"].get<std::string>()
            << std::setw(6) << car["laps"].get<int>() << std::setw(12) << car["checkpoint"].get<int>()
            << std::setw(10) << (car["finished"].get<bool>() ? "yes" : "no") << car["hp"] << '\n';
    }
    return 0;
}

std::string RaceDriver::TakeReport(const World& world) const {
    const GameManager& game = GameManager::Instance();
    json cars = json::array();
    for (const RaceProgress* progress : world.FindComponents<RaceProgress>()) cars.push_back(CarEntry(*progress));
    const double gameTime = world.GetTime().GameTime();
    const double end = raceEnd_ >= 0.0 ? raceEnd_ : gameTime;
    json report = {{"level", levelRaced_ > 0 ? levelRaced_ : options_.level},
                   {"result", game.GameStatus ? json(*game.GameStatus) : json(nullptr)},
                   {"player_rank", game.Player_Rank},
                   {"live_rank", LiveRank(world)},
                   {"cash_before", cashBefore_},
                   {"cash_after", ReadKey(ActiveSettings(), keys::kCash)},
                   {"race_time", raceStart_ >= 0.0 ? end - raceStart_ : 0.0},
                   {"best_lap", BestLap(world)},
                   {"cars", std::move(cars)}};
    return report.dump();
}

}  // namespace gf
