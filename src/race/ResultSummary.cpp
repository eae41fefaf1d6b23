/*
 * Gathers the figures of the player's race while it runs and writes them as text when a result
 * dialog opens. Cash and level are noted at start so that the end values can be turned into
 * earnings and an unlocked level. Each frame samples the position, advances the race clock and
 * then looks for a drop in the laps remaining, which marks the end of a lap. The controller's
 * phase gates the clock, and the game status decides when a new description is due.
 */
#include "race/ResultSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CarRankManager.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/StoredKeys.h"
#include "platform/observe/Observables.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "race/LevelManager.h"
#include "race/PlayerCarCollision.h"

namespace gf {
namespace {

// The last two digits are tested first because 11, 12 and 13 take "th", as do 111 to 113, while 21
// gives "21st" and 102 gives "102nd".
std::string Ordinal(int n) {
    const int lastTwo = n % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (n % 10 == 1) suffix = "st";
        if (n % 10 == 2) suffix = "nd";
        if (n % 10 == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

}  // namespace

long RaceTimeTenths(double seconds) { return std::lround(std::max(seconds, 0.0) * 10.0); }

std::string FormatRaceTime(double seconds) {
    // Rounding comes before the split into fields, so 59.96 s becomes 600 tenths and shows as
    // "1:00.0" instead of "0:60.0". For 92.43 s the 924 tenths give 1 minute, 92 % 60 = 32 seconds
    // and 4 tenths.
    const long tenths = RaceTimeTenths(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

std::string DescribeRace(const RaceFigures& figures) {
    std::string text;
    switch (figures.ending) {
        case RaceFigures::Ending::Finished:
            text = "Finished " + Ordinal(figures.place) + " of " + std::to_string(figures.cars);
            break;
        case RaceFigures::Ending::Destroyed: text = "Your car was destroyed"; break;
        case RaceFigures::Ending::OutOfTime: text = "Out of time"; break;
    }
    text += "\nRace time " + FormatRaceTime(figures.raceSeconds) + "    Best lap " +
            (figures.bestLapSeconds ? FormatRaceTime(*figures.bestLapSeconds) : std::string("-"));
    // Only the plus has to be added, since a negative amount brings its own minus sign.
    text += "\nCash earned " + std::string(figures.cashEarned >= 0 ? "+" : "") + std::to_string(figures.cashEarned) +
            "    Balance " + std::to_string(figures.balance);
    if (figures.won && figures.unlockedLevel)
        text += "\nLevel " + std::to_string(*figures.unlockedLevel) + " unlocked!";
    return text;
}

void ResultSummary::OnStart() {
    controller_ = Ref<LevelManager>(Object().GetComponent<LevelManager>());
    positions_.reserve(kSamplesAhead);
    // These two baselines must be read before the race pays out or unlocks anything, because
    // Figures() reports the differences from them.
    cashAtStart_ = ReadKey(Context().Settings(), keys::kCash);
    levelAtStart_ = Preferences::Instance(Context()).Level();
    if (auto* observables = GetWorld().GetService<Observables>()) {
        observables->Register(*this, "race/bestLap", [this] { return ObservedValue(bestLap_.value_or(0.0)); });
    }
}

// Looked up afresh on each call, and null while there is no controller, no car or no progress
// component on it.
const RaceProgress* ResultSummary::PlayerProgress() const {
    const LevelManager* controller = controller_.Get();
    const SceneObject* car = controller ? controller->PlayerCar() : nullptr;
    return car ? car->GetComponent<Player_CarCollision>() : nullptr;
}

int ResultSummary::LivePosition() const {
    const RaceProgress* player = PlayerProgress();
    const auto* record = player ? player->Object().GetComponent<Car_Rank_Manager>() : nullptr;
    return record ? record->Rank : 1;
}

void ResultSummary::SamplePosition(bool racing) {
    if (racing && raceSeconds_ >= nextSample_) {
        positions_.push_back(LivePosition());
        // Moves on by the fixed interval and not from the current time, so a late frame does not
        // shift the samples after it.
        nextSample_ += kPositionSampleSeconds;
    }
}

void ResultSummary::OnUpdate() {
    const LevelManager* controller = controller_.Get();
    if (!controller) return;
    const bool racing = controller->Phase() == RacePhase::Racing;
    // Sampling comes before the clock advances, so the first racing frame still sees 0 seconds and
    // records the position at GO.
    SamplePosition(racing);
    if (racing) raceSeconds_ += GetWorld().GetTime().DeltaTime();
    if (const RaceProgress* player = PlayerProgress()) {
        // The initial -1 means no count has been read yet, so the first reading is just stored. If
        // the count then drops at 45.1 s and again at 92.4 s, the laps are 45.1 and 47.3, and the
        // best stays 45.1.
        if (lapsLeft_ >= 0 && player->Lap_Remaining < lapsLeft_) {
            const double lap = raceSeconds_ - lapStart_;
            bestLap_ = bestLap_ ? std::min(*bestLap_, lap) : lap;
            lapStart_ = raceSeconds_;
            // Past the line of the last lap the clock stops at that lap's time.
            if (player->Lap_Remaining <= 0) finalLap_ = lap;
        }
        lapsLeft_ = player->Lap_Remaining;
    }
    const GameManager& game = GameManager::Instance(Context());
    // The status last described is remembered, so an open dialog is written once and not on each
    // frame; a different status is described anew.
    if (!game.GameStatus || !controller->ResultDialogOpen() || *game.GameStatus == describedResult_) return;
    describedResult_ = *game.GameStatus;
    const std::string text = DescribeRace(Figures());
    for (const Ref<Text>& label : labels) {
        if (Text* shown = label.Get()) shown->text = text;
    }
}

std::vector<int> ResultSummary::PositionHistory() const {
    std::vector<int> history = positions_;
    const GameManager& game = GameManager::Instance(Context());
    // The finishing place goes onto the copy, so repeated calls do not lengthen the stored
    // samples.
    if (game.IsPlayerFinish && game.Player_Rank > 0) history.push_back(game.Player_Rank);
    return history;
}

RaceFigures ResultSummary::Figures() const {
    const GameManager& game = GameManager::Instance(Context());
    RaceFigures figures;
    figures.won = game.StatusIs(kResultWin);
    if (game.IsPlayerFinish) {
        figures.place = game.Player_Rank;
    } else {
        const LevelManager* controller = controller_.Get();
        // An unfinished race counts as out of time only if the controller's clock is in use and
        // has reached zero; any other ending is reported as destroyed.
        const bool clockRanOut = controller && controller->ClockRuns() && controller->LevelTime <= 0.0f;
        figures.ending = clockRanOut ? RaceFigures::Ending::OutOfTime : RaceFigures::Ending::Destroyed;
    }
    if (const RaceProgress* player = PlayerProgress()) {
        if (const auto* record = player->Object().GetComponent<Car_Rank_Manager>()) {
            figures.cars = record->Total_AIcars_inRace;
        }
    }
    figures.raceSeconds = raceSeconds_;
    figures.bestLapSeconds = bestLap_;
    figures.balance = ReadKey(Context().Settings(), keys::kCash);
    // This is the net change since the start, so it can be negative: a balance of 1250 after
    // starting with 750 gives 500.
    figures.cashEarned = figures.balance - cashAtStart_;
    const int level = Preferences::Instance(Context()).Level();
    if (level > levelAtStart_) figures.unlockedLevel = level;
    return figures;
}

}  // namespace gf
