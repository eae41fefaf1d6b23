#pragma once

#include <iosfwd>

namespace gf {

class RunContext;
class World;

/// What a headless run does besides playing frames: set the game up before the first scene,
/// act between frames, say when the run is over and report it.
class HeadlessDriver {
public:
    virtual ~HeadlessDriver() = default;
    /// The scene the run starts in.
    virtual int StartScene() const = 0;
    /// Before the first scene is built (the game state it reads).
    virtual void Prepare(RunContext& /*context*/) {}
    /// Before every frame, after recorded input is queued.
    virtual void BeforeFrame(World& /*world*/) {}
    /// True once the run has reached its end of its own accord.
    virtual bool Finished(const World& /*world*/) const { return false; }
    /// Writes the run's result; returns the process exit code.
    virtual int Report(const World& world, long long frames, double wallSeconds, std::ostream& out) = 0;
};

}  // namespace gf
