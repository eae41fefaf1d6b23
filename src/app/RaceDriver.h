#pragma once

#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"
#include "app/PlayerStandIn.h"

namespace gf {

/// A headless race: sets the game mode, level and car, loads the gameplay scene, closes the
/// briefing through its start button, and ends once the result dialog shows (or after the
/// game-time limit). The report is one JSON object or a readable table with the level raced, the result, the
/// finishing and live positions, the cash before and after, the race time, the simulation
/// speed and every car's progress and hit points.
///
/// A PlayerStandIn acts for the player: with the autopilot it taps the HUD's automatic-fire
/// button when the race starts; `--weapon W` has it tap weapon button W once racing. Once the
/// result shows, the report is taken; then every car is told to cease fire, game time runs on for
/// the longest projectile lifetime (plus a margin) and "live_projectiles" counts the projectiles
/// still alive, which should be none.
class RaceDriver : public HeadlessDriver {
public:
    explicit RaceDriver(const CommandLine& options)
        : options_(options), standIn_(true, options.autopilot, options.weapon) {}

    int StartScene() const override;
    void Prepare(RunContext& context) override;
    void BeforeFrame(World& world) override;
    bool Finished(const World& world) const override;
    /// Notes when the race starts and ends, for the report (the window's race, which it does
    /// not wind down). Hides the menus' banner once, as leaving the menus for a race does.
    void Track(World& world);
    int Report(const World& world, long long frames, double wallSeconds, std::ostream& out) override;

private:
    /// The report's JSON text as the race stands now.
    std::string TakeReport(const World& world) const;
    /// Switches every weapon off and lets game time run again so shots in flight expire.
    void SettleProjectiles(World& world);

    CommandLine options_;
    PlayerStandIn standIn_;
    int cashBefore_ = 0;
    /// The level raced (the asked one fitted to the level list) and the list's length, once racing.
    int levelRaced_ = 0;
    int levelCount_ = 0;
    double raceStart_ = -1.0;
    double raceEnd_ = -1.0;
    /// Longest lifetime of any projectile, seconds.
    double longestLifetime_ = 0.0;
    /// The report taken when the result showed (JSON text), empty before.
    std::string resultReport_;
    /// Game time from which the projectiles are counted, once the result is taken.
    double countAt_ = -1.0;
    bool bannerHidden_ = false;
};

}  // namespace gf
