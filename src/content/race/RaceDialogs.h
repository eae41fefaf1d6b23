#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "race/GameDialogues.h"

namespace gf {

class LevelManager;
class SceneObject;
class Text;
class World;

/// Object paths of the race dialogs (for tests, the headless race runner and screenshots).
namespace race_ui {
inline constexpr const char* kCanvas = "Dialogs";
inline constexpr const char* kBriefingStart = "Dialogs/Briefing/Start";
inline constexpr const char* kPauseButton = "Dialogs/PauseButton";
inline constexpr const char* kPausePanel = "Dialogs/Pause";
inline constexpr const char* kResume = "Dialogs/Pause/Resume";
inline constexpr const char* kNext = "Dialogs/LevelComplete/Next";
inline constexpr const char* kWinSummary = "Dialogs/LevelComplete/Summary";
inline constexpr const char* kFinalSummary = "Dialogs/FinalComplete/Summary";
inline constexpr const char* kLossSummary = "Dialogs/LevelFailed/Summary";
inline constexpr const char* kWrongWay = "Dialogs/WrongWay";
}  // namespace race_ui

/// The dialogs of a race as built, ready to hand to the race controller.
struct RaceDialogs {
    Game_Dialogues dialogues;
    Ref<SceneObject> openingCover;  ///< the race controller's `Loading` cover
    Ref<SceneObject> wrongWay;      ///< the wrong-way warning
    Ref<SceneObject> pausePanel;    ///< the pause dialog (the dashboard adds its steering choice)
    /// The summary label of each result dialog (win, final win, loss), empty until a race fills it.
    std::vector<Ref<Text>> resultSummaries;
    /// The position chart's plot area of each result dialog, for the race to draw into.
    std::vector<Ref<SceneObject>> positionCharts;
};

/// Builds the "Dialogs" canvas above the HUD: the opening cover, the briefing with its start
/// button, the countdown digits, the race clock, the win, final-win and loss dialogs, the exit
/// dialog of the back key, the pause button and panel, the leaving cover and the wrong-way
/// warning. Buttons are bound to `controller`'s commands; Enter or Space presses the briefing's
/// START. The briefing lists the controls of the current steering choice, and the wrong-way
/// warning is not drawn while a dialog is open. Everything but the cover, the briefing and the
/// pause button starts hidden. The canvas expands to the screen's shape inside its safe area.
RaceDialogs BuildRaceDialogs(World& world, LevelManager& controller);

}  // namespace gf
