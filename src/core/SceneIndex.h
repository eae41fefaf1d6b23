#pragma once

#include <optional>

namespace gf {

/// The scenes the game loads, by index, in one place.
namespace scenes {
inline constexpr int kMainMenu = 0;
inline constexpr int kModeSelection = 1;
inline constexpr int kGameplay = 2;
inline constexpr int kPreRaceMode0 = 3;
inline constexpr int kPreRaceMode2 = 4;
inline constexpr int kPreRaceMode1 = 5;
/// The free-flight sandbox, apart from the race.
inline constexpr int kFlightSandbox = 6;

/// The pre-race scene (car and level selection) of a game mode; none for an unknown mode.
constexpr std::optional<int> PreRaceSceneOfMode(int mode) {
    switch (mode) {
        case 0: return kPreRaceMode0;
        case 1: return kPreRaceMode1;
        case 2: return kPreRaceMode2;
        default: return std::nullopt;
    }
}

/// The game mode whose pre-race scene `scene` is; mode 0 for any other scene.
constexpr int ModeOfPreRaceScene(int scene) {
    switch (scene) {
        case kPreRaceMode1: return 1;
        case kPreRaceMode2: return 2;
        default: return 0;
    }
}
}  // namespace scenes

}  // namespace gf
