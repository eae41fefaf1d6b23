#include "app/PlayerStandIn.h"

#include <string>

#include "combat/WeaponController.h"
#include "content/race/RaceDialogs.h"
#include "core/HudPaths.h"
#include "platform/scene/World.h"
#include "platform/ui/PointerDriver.h"
#include "race/LevelManager.h"
#include "race/PlayerCarCollision.h"

namespace gf {

void PlayerStandIn::BeforeFrame(World& world) {
    const LevelManager* controller = world.FindComponent<LevelManager>();
    if (!controller) return;
    if (race_.Get() != controller) {
        race_ = controller;
        briefingClosed_ = autoFireOn_ = weaponChosen_ = false;
    }
    const RacePhase phase = controller->Phase();
    if (phase == RacePhase::Briefing && closeBriefing_ && !briefingClosed_) {
        briefingClosed_ = PointerDriver(world).Click(race_ui::kBriefingStart);
    }
    if (phase != RacePhase::Racing) return;
    // The HUD swaps the automatic-fire button for the manual one when the tap lands.
    if (autoFire_ && !autoFireOn_) {
        const SceneObject* manual = world.FindPath(hud::kShootManual);
        autoFireOn_ = manual && manual->ActiveSelf();
        if (!autoFireOn_) PointerDriver(world).Click(hud::kShootAuto);
    }
    ChooseWeapon(world);
}

void PlayerStandIn::ChooseWeapon(World& world) {
    if (!weapon_ || weaponChosen_) return;
    for (const Player_CarCollision* player : world.FindComponents<Player_CarCollision>()) {
        const auto* weapons = player->Object().GetComponent<WeaponController>();
        weaponChosen_ = weapons && weapons->CurrentWeapon == *weapon_;
    }
    if (!weaponChosen_) PointerDriver(world).Click(std::string(hud::kWeaponPrefix) + std::to_string(*weapon_));
}

}  // namespace gf
