/*
 * Keeps the chosen mode in the GameManager, where the mode buttons write it and Next reads it to
 * pick the pre-race scene. CallScene starts a timed sequence that sends the ad messages first and
 * loads the scene last.
 */
#include "frontend/ModeSelection.h"

#include "core/AdMessages.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {

void Mode_Selection::OnStart() {
    if (!ads) ads = GetWorld().Find(kAdsObjectName);
    GameManager::Instance(Context()).Game_Mode = game_modes::kCombat;
}

void Mode_Selection::OnUpdate() {
    const Input* input = GetWorld().GetService<Input>();
    if (input && input->BackKeyHeld()) Back();
}

void Mode_Selection::Set_GameMode(int mode_Id) { GameManager::Instance(Context()).Game_Mode = mode_Id; }

void Mode_Selection::CallScene() { StartSequence(Continue()); }

// The mode is read only after the wait, so a mode button pressed during that second still decides
// which scene opens. Without an ads object the wait and the load happen all the same.
Sequence Mode_Selection::Continue() {
    if (ads) {
        ads->Send(kHideBanner);
        if (ReadKey(Context().Settings(), keys::kIsPlayedOnce) == 1) ads->Send(kShowVideoAd);
    }
    co_await Wait(kContinueWaitSeconds);
    Next();
}

void Mode_Selection::Next() {
    if (const auto scene = scenes::PreRaceSceneOfMode(GameManager::Instance(Context()).Game_Mode))
        GetWorld().LoadScene(*scene);
}

// Loading this scene again runs OnStart again, which puts the mode back to combat.
void Mode_Selection::Back() { GetWorld().LoadScene(scenes::kModeSelection); }

}  // namespace gf
