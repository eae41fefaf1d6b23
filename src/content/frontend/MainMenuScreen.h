#pragma once

namespace gf {

class SceneLoadContext;

/// Object paths of the main menu (tests, scripted taps, screenshots).
namespace menu_ui {
inline constexpr const char* kCanvas = "MainMenu";
inline constexpr const char* kPlay = "MainMenu/Play";
inline constexpr const char* kSoundOn = "MainMenu/s_on";
inline constexpr const char* kSoundOff = "MainMenu/s_off";
inline constexpr const char* kQuit = "MainMenu/Quit";
inline constexpr const char* kRateUs = "MainMenu/RateUs";
inline constexpr const char* kMoreGames = "MainMenu/MoreGames";
inline constexpr const char* kExitDialog = "MainMenu/ExitDialog";
inline constexpr const char* kExitYes = "MainMenu/ExitDialog/Panel/Yes";
inline constexpr const char* kExitNo = "MainMenu/ExitDialog/Panel/No";
inline constexpr const char* kRatePrompt = "MainMenu/RatePrompt";
inline constexpr const char* kRateNow = "MainMenu/RatePrompt/Panel/RateNow";
inline constexpr const char* kRateLater = "MainMenu/RatePrompt/Panel/Later";
inline constexpr const char* kSettings = "MainMenu/Settings";
inline constexpr const char* kSettingsDialog = "MainMenu/SettingsDialog";
inline constexpr const char* kSettingsDone = "MainMenu/SettingsDialog/Panel/Done";
/// The quality buttons of the settings dialog, low to high; each has a child "Chosen".
inline constexpr const char* kQualityButtons[] = {"MainMenu/SettingsDialog/Panel/Low",
                                                  "MainMenu/SettingsDialog/Panel/Medium",
                                                  "MainMenu/SettingsDialog/Panel/High"};
}  // namespace menu_ui

/// Scene 0: the main menu with its music, the play, exit, sound, settings, rate-us and
/// more-games buttons, the exit dialog, the settings dialog and the rate-us prompt.
void BuildMainMenuScene(SceneLoadContext& context);

}  // namespace gf
