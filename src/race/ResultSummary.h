#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class LevelManager;
class RaceProgress;
class Text;

/// What the result dialog tells the player about the race just run.
struct RaceFigures {
    enum class Ending { Finished, Destroyed, OutOfTime };
    Ending ending = Ending::Finished;
    bool won = false;
    int place = 0;  ///< finishing place, when finished
    int cars = 1;   ///< cars in the race, the player's included
    double raceSeconds = 0.0;
    std::optional<double> bestLapSeconds;  ///< none before a lap is completed
    int cashEarned = 0;
    int balance = 0;
    std::optional<int> unlockedLevel;  ///< the level a win opened
};

/// The dialog's lines for `figures`, in plain words: "Finished 2nd of 4", "Race time 1:32.4",
/// "Best lap 0:45.1", "Cash earned +500, balance 1250", "Level 3 unlocked!".
std::string DescribeRace(const RaceFigures& figures);
/// The whole tenths of a second a race time shows (negative times show as 0).
long RaceTimeTenths(double seconds);
/// m:ss.d, e.g. 92.43 s as "1:32.4".
std::string FormatRaceTime(double seconds);

/// Sits beside the race controller and keeps the figures of the player's race: game time
/// from GO to the result, each lap's time (a lap ends where the finish line counts it), the
/// stored cash and unlocked level at the start. Whenever a result dialog opens for a result
/// not yet described, it writes DescribeRace into every entry of `labels` (the summary label
/// of each result dialog).
class ResultSummary final : public Component {
public:
    static constexpr double kPositionSampleSeconds = 1.0;
    /// Samples there is room for from the start (half an hour of racing), so sampling does not
    /// allocate during a race.
    static constexpr std::size_t kSamplesAhead = 1800;

    std::vector<Ref<Text>> labels;

    void OnStart() override;
    void OnUpdate() override;

    /// The figures as the race stands now.
    RaceFigures Figures() const;
    /// Game time spent on the lap being driven, from GO or the last lap's end; once the player
    /// has finished, the time of the last lap.
    double LapSeconds() const { return finalLap_ ? *finalLap_ : raceSeconds_ - lapStart_; }
    std::optional<double> BestLap() const { return bestLap_; }
    /// The player's position (1 = leading) at GO and then every kPositionSampleSeconds of
    /// racing, ending with the finishing place once the player has finished.
    std::vector<int> PositionHistory() const;

private:
    const RaceProgress* PlayerProgress() const;
    int LivePosition() const;
    void SamplePosition(bool racing);

    Ref<LevelManager> controller_;
    int cashAtStart_ = 0;
    int levelAtStart_ = 0;
    double raceSeconds_ = 0.0;
    double lapStart_ = 0.0;
    int lapsLeft_ = -1;
    std::optional<double> bestLap_;
    std::optional<double> finalLap_;
    std::vector<int> positions_;
    double nextSample_ = 0.0;
    std::string describedResult_;
};

}  // namespace gf
