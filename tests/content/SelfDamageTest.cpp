#include "GameplayFixture.h"
#include "combat/DamageManager.h"
#include "combat/WeaponLauncher.h"
#include "core/RaceTags.h"
#include "core/WeaponMessages.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"

namespace gf::test {
namespace {

using SelfDamageTest = GameplayFixture;

TEST_F(SelfDamageTest, MissilesFiredAtAWallPointBlankLeaveTheShooterUnhurt) {
    // Mode 1: the rivals are unarmed, so nothing but the player's own blasts could hurt it.
    OpenRace({.level = 1, .car = 0, .mode = 1});
    ASSERT_FALSE(HasFatalFailure());
    RunToGo();
    ASSERT_FALSE(HasFatalFailure());
    SceneObject* player = world().FindWithTag(race_tags::kPlayer);
    ASSERT_NE(player, nullptr);
    const Transform& at = player->GetTransform();
    SceneObject& wall = world().CreateObject("Wall");
    wall.GetTransform().SetPositionAndRotation(at.Position() + at.Forward() * 5.0f + glm::vec3(0, 1.5f, 0),
                                               LookRotation(at.Forward()));
    wall.AddComponent<BoxCollider>(glm::vec3(14.0f, 4.0f, 1.0f));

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
    Frames(60);
    EXPECT_LT(missiles->Ammo, loaded - 1) << "the launcher fired at most one missile";
    EXPECT_FLOAT_EQ(player->GetComponent<DamageManager>()->HP, 100.0f);
}

}  // namespace
}  // namespace gf::test
