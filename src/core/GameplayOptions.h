#pragma once

namespace gf {

class RunContext;

/// Choices about the gameplay scene that come from the host rather than from the player's
/// stored progress (the headless runner's --autopilot). Kept in the run context.
struct GameplayOptions {
    /// The player's car drives itself through its on-screen controls.
    bool autopilot = false;

    /// The options the next gameplay scenes of this run are built with.
    static GameplayOptions& Of(RunContext& context);
};

}  // namespace gf
