/*
 * Joins the showroom and the level map into one scene and lets two buttons swap them, so that one
 * of the two screens shows at a time.
 */
#include "content/frontend/PreRaceScene.h"

#include "content/frontend/LevelMapScreen.h"
#include "content/frontend/ScreenKit.h"
#include "content/frontend/ShowroomScreen.h"
#include "content/frontend/ShowroomStage.h"
#include "core/SceneIndex.h"
#include "frontend/CarSelectionControl.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace gf {

void BuildPreRaceScene(SceneLoadContext& context) {
    World& world = context.GetWorld();
    Car_selection_Control& showroom = BuildShowroomStage(world);
    SceneObject& showroomScreen = BuildShowroomScreen(world, showroom);
    // The scene index alone decides the mode the map is built for.
    const LevelMap levelMap = BuildLevelMapScreen(world, scenes::ModeOfPreRaceScene(context.SceneIndex()));
    levelMap.canvas.SetActive(false);
    // Relies on showroom.next being set by now and carrying a Button, as neither is checked.
    screen_kit::SwapOnClick(*showroom.next->GetComponent<Button>(), &levelMap.canvas, &showroomScreen);
    screen_kit::SwapOnClick(levelMap.changeCar, &showroomScreen, &levelMap.canvas);
}

}  // namespace gf
