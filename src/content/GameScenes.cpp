/*
 * Hands the world a builder function under seven scene indices. The three pre-race indices share
 * one builder, so a change to that builder reaches all three of those scenes.
 */
#include "content/GameScenes.h"

#include "content/frontend/MainMenuScreen.h"
#include "content/frontend/ModeSelectionScreen.h"
#include "content/frontend/PreRaceScene.h"
#include "content/race/GameplayScene.h"
#include "content/sandbox/SandboxScene.h"
#include "core/SceneIndex.h"
#include "platform/scene/World.h"

namespace gf {

void RegisterGameScenes(World& world) {
    world.RegisterScene(scenes::kMainMenu, BuildMainMenuScene);
    world.RegisterScene(scenes::kModeSelection, BuildModeSelectionScene);
    world.RegisterScene(scenes::kGameplay, BuildGameplayScene);
    for (const int scene : {scenes::kPreRaceMode0, scenes::kPreRaceMode2, scenes::kPreRaceMode1}) {
        world.RegisterScene(scene, BuildPreRaceScene);
    }
    world.RegisterScene(scenes::kFlightSandbox, BuildSandboxScene);
}

}  // namespace gf
