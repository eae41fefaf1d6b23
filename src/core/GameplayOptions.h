#pragma once

namespace gf {

/// Choices about the gameplay scene that come from the host rather than from the player's
/// stored progress (the headless runner's --autopilot).
struct GameplayOptions {
    /// The player's car drives itself through its on-screen controls.
    bool autopilot = false;
};

/// The options the next gameplay scene is built with.
GameplayOptions& CurrentGameplayOptions();

}  // namespace gf
