/*
 * Presses a race's buttons on the player's behalf, checking each frame which presses are still
 * needed. The flags belong to one LevelManager and are cleared when another appears. The briefing
 * comes first; automatic fire and the weapon wait for the racing phase.
 */
#include "app/PlayerStandIn.h"

#include <string>

#include "app/RaceReadout.h"
#include "content/race/RaceDialogs.h"
#include "core/HudPaths.h"
#include "platform/scene/World.h"
#include "platform/ui/PointerDriver.h"
#include "race/LevelManager.h"

namespace gf {

void PlayerStandIn::BeforeFrame(World& world) {
    const LevelManager* controller = world.FindComponent<LevelManager>();
    if (!controller) return;
    if (race_.Get() != controller) {
        race_ = controller;
        briefingClosed_ = autoFireOn_ = weaponChosen_ = false;
    }
    const std::string phase = RaceReadout(world).Phase();
    if (phase == "briefing" && closeBriefing_ && !briefingClosed_) {
        briefingClosed_ = PointerDriver(world).Click(race_ui::kBriefingStart);
    }
    if (phase != "racing") return;
    // The HUD swaps the automatic-fire button for the manual one when the tap lands.
    if (autoFire_ && !autoFireOn_) {
        // An active manual button shows that an earlier tap worked, so this is checked before
        // tapping again.
        const SceneObject* manual = world.FindPath(hud::kShootManual);
        autoFireOn_ = manual && manual->ActiveSelf();
        if (!autoFireOn_) PointerDriver(world).Click(hud::kShootAuto);
    }
    ChooseWeapon(world);
}

void PlayerStandIn::ChooseWeapon(World& world) {
    if (!weapon_ || weaponChosen_) return;
    const RaceReadout race(world);
    if (const std::optional<std::string> player = race.Player()) {
        // Read back from the race itself, so success is noticed on a later frame than the click.
        weaponChosen_ = race.Get<int>("cars/" + *player + "/weapon", -1) == *weapon_;
    }
    if (!weaponChosen_) PointerDriver(world).Click(std::string(hud::kWeaponPrefix) + std::to_string(*weapon_));
}

}  // namespace gf
