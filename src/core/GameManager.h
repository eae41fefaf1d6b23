#pragma once

#include <optional>
#include <string>

namespace gf {

class RunContext;

/// Race results as the game writes them.
inline constexpr const char* kResultWin = "Win";
inline constexpr const char* kResultLoose = "Loose";

/// The game modes, by what a race does with them.
namespace game_modes {
inline constexpr int kCombat = 0;  ///< AI cars keep their weapons and fire back
inline constexpr int kRace = 1;    ///< AI weapons off
inline constexpr int kTimed = 2;   ///< AI weapons off; time-based levels run the race clock
}  // namespace game_modes

/// The in-memory record of the current run: mode, car, level, result and the control choices.
/// Kept in the run context: made on first use and kept for the rest of the run, across every
/// scene load. Never
/// written to storage as a whole: the parts that must survive a restart are stored by the
/// screens that own them.
class GameManager {
public:
    /// The run's record, created with its initial values on first use.
    static GameManager& Instance(RunContext& context);

    int CurrentLevel = 1;                   ///< 1-based level to play
    std::optional<std::string> GameStatus;  ///< "Win", "Loose" or none while undecided
    int Game_Mode = 0;                      ///< 0, 1 or 2
    int Controls_Id = 0;                    ///< 0 touch, 1 tilt
    int Car_Id = 0;                         ///< selected car, 0 to 3
    int cash = 0;                           ///< copy of the stored "cash"
    int CP_0 = 1;                           ///< ownership of car 0 (1 owned); copy of "CP_0"
    int CP_1 = 0;
    int CP_2 = 0;
    int CP_3 = 0;
    int Player_Rank = 0;          ///< finishing position of the player's car
    bool IsPlayerFinish = false;  ///< the player's car has completed its laps
    int shoot_status = 0;         ///< last shooting mode chosen: 1 automatic, 0 manual
    int Race_status = 0;          ///< auto-accelerate: 1 on, 0 off

    bool StatusIs(const char* result) const { return GameStatus && *GameStatus == result; }
};

}  // namespace gf
