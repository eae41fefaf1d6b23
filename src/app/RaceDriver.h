#pragma once

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"

namespace gf {

/// A headless race: sets the game mode, level and car, loads the gameplay scene, closes the
/// briefing through its start button, and ends once the result dialog shows (or after the
/// game-time limit). The report is one JSON object or a readable table with the result, the
/// finishing and live positions, the cash before and after, the race time, the simulation
/// speed and every car's progress.
class RaceDriver : public HeadlessDriver {
public:
    explicit RaceDriver(const CommandLine& options) : options_(options) {}

    int StartScene() const override;
    void Prepare() override;
    void BeforeFrame(World& world) override;
    bool Finished(const World& world) const override;
    int Report(const World& world, long long frames, double wallSeconds, std::ostream& out) override;

private:
    CommandLine options_;
    int cashBefore_ = 0;
    bool briefingClosed_ = false;
    double raceStart_ = -1.0;
    double raceEnd_ = -1.0;
};

}  // namespace gf
