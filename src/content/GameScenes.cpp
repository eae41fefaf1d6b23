#include "content/GameScenes.h"

#include "content/DemoScene.h"
#include "content/frontend/PreRaceScene.h"
#include "content/race/GameplayScene.h"
#include "content/sandbox/SandboxScene.h"
#include "core/SceneIndex.h"
#include "platform/scene/World.h"

namespace gf {

void RegisterGameScenes(World& world) {
    world.RegisterScene(kFirstScene, BuildDemoScene);
    world.RegisterScene(scenes::kGameplay, BuildGameplayScene);
    for (const int scene : {scenes::kPreRaceMode0, scenes::kPreRaceMode2, scenes::kPreRaceMode1}) {
        world.RegisterScene(scene, BuildPreRaceScene);
    }
    world.RegisterScene(scenes::kFlightSandbox, BuildSandboxScene);
}

}  // namespace gf
