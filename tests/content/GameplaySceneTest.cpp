/*
 * Plays the start of a race in the real gameplay scene, without a window, and checks the parts a
 * player touches. Input goes through PointerDriver clicks on widget paths, frames are then run so
 * the scene can react, and the result is read from the race phase or the widgets. The weapon test
 * has to pass the briefing and the countdown first, while the wreck test calls the death handler
 * directly and needs no running race.
 */
#include <gtest/gtest.h>

#include "combat/RetireOnDead.h"
#include "content/GameplaySceneFixture.h"
#include "content/hud/GameplayHud.h"
#include "content/race/RaceDialogs.h"
#include "core/CombatLayers.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "race/LevelManager.h"

namespace gf {
namespace {

class GameplaySceneTest : public GameplaySceneFixture {};

TEST_F(GameplaySceneTest, BriefingStartButtonBeginsTheCountdown) {
    world_.LoadSceneNow(scenes::kGameplay);
    Frames(2);
    LevelManager* controller = world_.FindComponent<LevelManager>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Phase(), RacePhase::Briefing);
    SceneObject* start = world_.FindPath(race_ui::kBriefingStart);
    ASSERT_NE(start, nullptr);
    // Asks the UI which button lies under the centre of the start button. Getting the same one
    // back shows that no other button covers it at that point.
    const auto rect = ScreenRectOf(*start, ScreenSizeOf(world_));
    ASSERT_TRUE(rect);
    EXPECT_EQ(world_.GetService<UiSystem>()->ButtonAt(world_, rect->Center()), start->GetComponent<Button>());
    PointerDriver(world_).Click(race_ui::kBriefingStart);
    Frames(2);
    EXPECT_EQ(controller->Phase(), RacePhase::Countdown);
}

TEST_F(GameplaySceneTest, WeaponButtonsMarkTheSelectedWeaponAndShowItsAmmunition) {
    world_.LoadSceneNow(scenes::kGameplay);
    Frames(2);
    PointerDriver(world_).Click(race_ui::kBriefingStart);
    const LevelManager* controller = world_.FindComponent<LevelManager>();
    // The limit of 600 frames is 10 seconds at 1/60 s, so a countdown that never ends fails the
    // check below instead of hanging the test.
    for (int i = 0; i < 600 && controller->Phase() != RacePhase::Racing; ++i) Frames(1);
    ASSERT_EQ(controller->Phase(), RacePhase::Racing);
    Frames(2);
    auto button = [](int weapon) { return std::string(hud::kWeaponPrefix) + std::to_string(weapon); };
    auto marked = [&](int weapon) { return world_.FindPath(button(weapon) + "/Selected")->ActiveSelf(); };
    auto ammo = [&](int weapon) { return world_.FindPath(button(weapon) + "/Ammo")->GetComponent<Text>()->text; };
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    const std::string missiles = ammo(1);
    EXPECT_FALSE(missiles.empty());

    PointerDriver(world_).Click(button(1));
    Frames(2);
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(ammo(1), missiles);  // selecting fires nothing
}

TEST_F(GameplaySceneTest, AWreckedRivalsWheelsNeverFeelShots) {
    world_.LoadSceneNow(scenes::kGameplay);
    Frames(2);
    const auto wrecks = world_.FindComponents<RetireOnDead>();
    // Without this check an empty list would let the loop below pass without testing a single car.
    ASSERT_FALSE(wrecks.empty());
    const PhysicsWorld* physics = world_.GetService<PhysicsWorld>();
    // A shot lives one frame past a wheel's ray; a wheel standing on it would keep its collider.
    auto feelsShots = [physics](const WheelCollider* wheel) {
        const int layer = wheel->Object().Layer();
        return physics->LayersCollide(layer, combat_layers::kPlayerShot) ||
               physics->LayersCollide(layer, combat_layers::kAiShot);
    };
    for (RetireOnDead* wreck : wrecks) {
        // No frame runs between this call and the check, so the wheels must already be on a layer
        // that ignores shots when OnDead returns.
        wreck->OnDead(nullptr);
        const auto wheels = wreck->Object().GetComponentsInChildren<WheelCollider>();
        ASSERT_FALSE(wheels.empty());
        for (const WheelCollider* wheel : wheels) EXPECT_FALSE(feelsShots(wheel)) << wheel->Object().Name();
    }
}

}  // namespace
}  // namespace gf
