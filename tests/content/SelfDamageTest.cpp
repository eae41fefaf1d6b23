/*
 * Holds fire with missiles selected in front of a wall, then checks that at least two left the
 * launcher and the shooter's HP is still 100.
 */
#include "GameplayFixture.h"
#include "combat/DamageManager.h"
#include "combat/WeaponLauncher.h"
#include "core/WeaponMessages.h"

namespace gf::test {
namespace {

using SelfDamageTest = GameplayFixture;

TEST_F(SelfDamageTest, MissilesFiredAtAWallPointBlankLeaveTheShooterUnhurt) {
    // Mode 1: the rivals are unarmed, so nothing but the player's own blasts could hurt it.
    SceneObject* player = PlayerFacingAWall(5.0f, glm::vec3(14.0f, 4.0f, 1.0f));
    ASSERT_NE(player, nullptr);

    WeaponLauncher* missiles = nullptr;
    for (WeaponLauncher* launcher : player->GetComponentsInChildren<WeaponLauncher>()) {
        if (launcher->Object().Name() == "Missile") missiles = launcher;
    }
    ASSERT_NE(missiles, nullptr);
    const int loaded = missiles->Ammo;
    player->Send(kSwitchSelectiveWeapon, 1);
    player->Send(kFireButtonDown);
    Frames(3 * 60);
    player->Send(kFireButtonUp);
    // Missiles still in flight get 60 more frames to burst before HP is read.
    Frames(60);
    // With 10 loaded, 9 left fails and 8 passes; without this, a launcher that never fired would
    // satisfy the HP check.
    EXPECT_LT(missiles->Ammo, loaded - 1) << "the launcher fired at most one missile";
    EXPECT_FLOAT_EQ(player->GetComponent<DamageManager>()->HP, 100.0f);
}

}  // namespace
}  // namespace gf::test
