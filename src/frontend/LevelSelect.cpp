/*
 * Turns stored progress into which level buttons respond, and hands the chosen level to the race
 * through the GameManager. PlayLevel sets CurrentLevel before it starts the background load. The
 * progress object it gets back is kept in async, which both marks a load as running and feeds the
 * bar in OnUpdate.
 */
#include "frontend/LevelSelect.h"

#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/app/AppServices.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace gf {

void LevelSelect::OnStart() {
    if (Slider* bar = FillBar.Get()) bar->SetValue(0.0f);
    if (!Locked) return;
    const Preferences& progress = Preferences::Instance(Context());
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        Button* button = LevelButtons[i].Get();
        // Buttons are only switched off here, so one that is already not interactable stays so
        // even when its level is available.
        if (button && !IsLevelAvailable(progress, static_cast<int>(i))) button->interactable = false;
    }
}

void LevelSelect::OnUpdate() {
    World& world = GetWorld();
    const auto* app = world.GetService<AppServices>();
    const Input* input = world.GetService<Input>();
    if (app && app->PlatformName() == "Android" && input && input->BackKeyHeld()) BackBtn();
    if (!async) return;
    if (Slider* bar = FillBar.Get()) bar->SetValue(async->progress >= kShownFullFrom ? 1.0f : async->progress);
}

void LevelSelect::PlayLevel(int level) {
    // Returning before CurrentLevel is written keeps a second press from changing the level under
    // a running load.
    if (async) return;
    GameManager::Instance(Context()).CurrentLevel = level;
    if (SceneObject* screen = Load_Screen.Get()) screen->SetActive(true);
    async = GetWorld().LoadSceneAsync(scenes::kGameplay);
}

void LevelSelect::BackBtn() { GetWorld().LoadScene(scenes::kMainMenu); }

void LevelSelect::GameQuit() {
    if (auto* app = GetWorld().GetService<AppServices>()) app->Quit();
}

}  // namespace gf
