#include "app/RaceDriver.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/LiveProjectiles.h"
#include "content/combat/CarWeapons.h"
#include "content/hud/GameplayHud.h"
#include "core/GameplayOptions.h"
#include "content/race/RaceDialogs.h"
#include "core/GameManager.h"
#include "core/RaceTags.h"
#include "core/WeaponMessages.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "platform/scene/RunContext.h"
#include "platform/ui/PointerDriver.h"

namespace gf {
namespace {

using nlohmann::json;

/// The race as its observables tell it: the runner reads nothing else of the game.
class RaceReadout {
public:
    explicit RaceReadout(const World& world) : observables_(world.GetService<Observables>()) {}

    std::optional<ObservedValue> Read(const std::string& name) const {
        return observables_ ? observables_->Read(name) : std::nullopt;
    }
    template <class T>
    T Get(const std::string& name, T fallback) const {
        const std::optional<ObservedValue> value = Read(name);
        const T* typed = value ? std::get_if<T>(&*value) : nullptr;
        return typed ? *typed : fallback;
    }
    std::string Phase() const { return Get<std::string>("race/phase", ""); }

    /// The cars in the race (those with race progress): the player's first, then the rivals
    /// by name.
    std::vector<std::string> Cars() const {
        std::vector<std::string> names;
        if (!observables_) return names;
        for (const Observables::Entry& entry : observables_->Snapshot()) {
            const std::string_view name = entry.name;
            if (name.starts_with("cars/") && name.ends_with("/finished")) {
                names.emplace_back(name.substr(5, name.size() - 5 - 9));
            }
        }
        std::stable_sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
            return IsPlayer(a) > IsPlayer(b);
        });
        return names;
    }
    bool IsPlayer(const std::string& car) const { return Get<std::string>("cars/" + car + "/tag", "") == race_tags::kPlayer; }
    std::optional<std::string> Player() const {
        for (const std::string& car : Cars()) {
            if (IsPlayer(car)) return car;
        }
        return std::nullopt;
    }

    json CarEntry(const std::string& car) const {
        const std::string prefix = "cars/" + car + "/";
        json entry = {{"name", car},
                      {"tag", Get<std::string>(prefix + "tag", "")},
                      {"laps", Get<int>(prefix + "lapsCompleted", 0)},
                      {"checkpoint", Get<int>(prefix + "checkpoint", 0)},
                      {"finished", Get<bool>(prefix + "finished", false)},
                      {"hp", nullptr}};
        if (const auto hp = Read(prefix + "hp")) entry["hp"] = std::get<double>(*hp);
        return entry;
    }

private:
    const Observables* observables_;
};

}  // namespace

int RaceDriver::StartScene() const { return scenes::kGameplay; }

void RaceDriver::Prepare(RunContext& context) {
    GameManager& game = GameManager::Instance(context);
    game.Game_Mode = options_.mode;
    game.CurrentLevel = options_.level;
    game.Car_Id = options_.car;
    GameplayOptions::Of(context).autopilot = options_.autopilot;
    cashBefore_ = ReadKey(context.Settings(), keys::kCash);
    for (const char* loadout : {kPlayerLoadout, kRivalLoadout}) {
        longestLifetime_ = std::max(longestLifetime_, double{LoadNamedLoadout(loadout).loadout.LongestLifetime()});
    }
}

void RaceDriver::BeforeFrame(World& world) {
    const RaceReadout race(world);
    const std::string phase = race.Phase();
    if (phase.empty()) return;
    // The briefing is closed the way a player does it: a tap on its start button.
    if (phase == "briefing" && !briefingClosed_) {
        briefingClosed_ = PointerDriver(world).Click(race_ui::kBriefingStart);
        // The briefing shows the level the controller fitted the asked one to.
        levelRaced_ = race.Get<int>("race/CurrentLevel", options_.level);
        levelCount_ = race.Get<int>("race/levelCount", 0);
    }
    const double now = world.GetTime().GameTime();
    if (phase == "racing" && raceStart_ < 0.0) raceStart_ = now;
    // The tap is repeated until it lands: the HUD swaps the automatic-fire button for the
    // manual one when it does (a cover may still lie over the HUD in the first frames).
    if (phase == "racing" && options_.autopilot && !autoFireOn_) {
        const SceneObject* manual = world.FindPath(hud::kShootManual);
        autoFireOn_ = manual && manual->ActiveSelf();
        if (!autoFireOn_) PointerDriver(world).Click(hud::kShootAuto);
    }
    if (phase == "racing") ChooseWeapon(world);
    if ((phase == "end sequence" || phase == "result shown") && raceEnd_ < 0.0) raceEnd_ = now;
    if (phase == "result shown" && resultReport_.empty()) {
        resultReport_ = TakeReport(world);
        SettleProjectiles(world);
    }
}

void RaceDriver::ChooseWeapon(World& world) {
    if (!options_.weapon || weaponChosen_) return;
    // As with automatic fire, the tap is repeated until the player's car carries the weapon.
    const RaceReadout race(world);
    if (const std::optional<std::string> player = race.Player()) {
        weaponChosen_ = race.Get<int>("cars/" + *player + "/weapon", -1) == *options_.weapon;
    }
    if (!weaponChosen_) PointerDriver(world).Click(std::string(hud::kWeaponPrefix) + std::to_string(*options_.weapon));
}

void RaceDriver::SettleProjectiles(World& world) {
    // The race is decided: shots still in flight may land, but no longer count as hits.
    for (const char* tag : {race_tags::kPlayer, race_tags::kEnemy}) {
        for (SceneObject* car : world.FindAllWithTag(tag)) car->Broadcast(kCeaseFire);
    }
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
        << "  result " << (report["result"].is_string() ? report["result"].get<std::string>() : "none")
        << ", finished " << report["player_rank"]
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
    const RaceReadout race(world);
    json cars = json::array();
    for (const std::string& car : race.Cars()) cars.push_back(race.CarEntry(car));
    const std::string status = race.Get<std::string>("race/GameStatus", "");
    const double gameTime = world.GetTime().GameTime();
    const double end = raceEnd_ >= 0.0 ? raceEnd_ : gameTime;
    json report = {{"level", levelRaced_ > 0 ? levelRaced_ : options_.level},
                   {"result", status.empty() ? json(nullptr) : json(status)},
                   {"player_rank", race.Get<int>("race/Player_Rank", 0)},
                   {"live_rank", race.Get<int>("race/liveRank", 0)},
                   {"cash_before", cashBefore_},
                   {"cash_after", ReadKey(world.Context().Settings(), keys::kCash)},
                   {"race_time", raceStart_ >= 0.0 ? end - raceStart_ : 0.0},
                   {"cars", std::move(cars)}};
    return report.dump();
}

}  // namespace gf
