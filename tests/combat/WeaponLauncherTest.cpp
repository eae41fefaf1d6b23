/*
 * Checks a single launcher: its magazine and reload, the turns its barrel points take, the rules
 * for locking a target and losing it, and the ray that finds the aim point. There is no controller
 * here, so the tests set the launcher's fields and call Shoot themselves, while each frame updates
 * the reload, the lock and the aim. Shots are counted by a recorder whose copies stay where they
 * appeared.
 */
#include <cmath>

#include "CombatFixture.h"
#include "combat/WeaponLauncher.h"
#include "platform/physics/BoxCollider.h"

namespace gf::test {
namespace {

/// One active launcher at the origin aiming along +z, owned by a "Player" car object.
class WeaponLauncherTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        car_ = &Object("Car", "Player");
        launcher_ = &world_.CreateObject("Launcher", car_).AddComponent<WeaponLauncher>();
        launcher_->Missile = shots_.recipe;
        // Set by hand, since no controller is there to select the launcher.
        launcher_->OnActive = true;
        launcher_->TargetTag = {"Enemy"};
    }

    ShotRecorder shots_;
    SceneObject* car_ = nullptr;
    WeaponLauncher* launcher_ = nullptr;
};

TEST_F(WeaponLauncherTest, TenShotsThenOneSecondOfReloading) {
    launcher_->FireRate = 0.0f;
    // More calls than the magazine has rounds, so the count has to stop at ten by itself.
    for (int i = 0; i < 12; ++i) {
        launcher_->Shoot();
        Frame();
    }
    EXPECT_EQ(shots_.Count(), 10u);
    EXPECT_TRUE(launcher_->Reloading);
    const double started = Now() - 2 * kStep;  // the reload began the frame after the tenth shot
    // Starts above the first value read, so the first comparison passes. After that the progress
    // must fall on every frame.
    float process = 2.0f;
    while (launcher_->Reloading) {
        // Keeps calling during the reload to show that no shot gets out; the count below is still
        // ten.
        launcher_->Shoot();
        EXPECT_LT(launcher_->ReloadingProcess, process);
        process = launcher_->ReloadingProcess;
        Frame();
    }
    EXPECT_EQ(shots_.Count(), 10u);
    EXPECT_NEAR(Now() - started, 1.0, 2 * kStep);
    EXPECT_EQ(launcher_->Ammo, 10);
}

TEST_F(WeaponLauncherTest, BarrelPointsTakeTurnsAndBulletsOfOneShotShareTheirPoint) {
    for (float x : {-1.0f, 1.0f}) {
        SceneObject& point = world_.CreateObject("Outer", &launcher_->Object());
        point.GetTransform().SetLocalPosition({x, 0, 0});
        launcher_->MissileOuter.emplace_back(point);
    }
    launcher_->FireRate = 0.0f;
    launcher_->NumBullet = 3;
    for (int i = 0; i < 3; ++i) {
        Frame();  // the first shot needs now > FireRate
        launcher_->Shoot();
    }
    ASSERT_EQ(shots_.Count(), 9u);
    // i / 3 is the number of the shot. Copies 0 to 2 appear at x = -1, 3 to 5 at x = 1, and 6 to 8
    // at -1 again.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(shots_.Position(i).x, (i / 3) % 2 == 0 ? -1.0f : 1.0f);
    // Independent deviations: the three bullets of a shot point different ways.
    const auto forward = [&](std::size_t i) { return (*shots_.shots)[i]->GetTransform().Forward(); };
    EXPECT_NE(forward(0), forward(1));
    EXPECT_NE(forward(1), forward(2));
}

TEST_F(WeaponLauncherTest, LockNeedsMoreThanTimeToLockAndIsLostOutOfRangeOrCone) {
    launcher_->Seeker = true;
    SceneObject& target = Object("Target", "Enemy", {0, 0, 150});
    // The comparison includes equality: at exactly TimeToLock there must be no lock yet.
    while (Now() <= launcher_->TimeToLock) {
        EXPECT_EQ(launcher_->LockedTarget(), nullptr);
        Frame();
    }
    Frame();
    EXPECT_EQ(launcher_->LockedTarget(), &target);

    struct Move {
        const char* why;
        glm::vec3 to;
    };
    // Each move breaks one condition only. The first stays straight ahead but goes out to 250. The
    // second keeps the distance of 150, as sqrt(90² + 120²) = 150, but its dot falls to 120 / 150
    // = 0.8.
    for (const Move move : {Move{"out of range", {0, 0, 250}}, Move{"out of the cone", {90, 0, 120}}}) {
        SCOPED_TRACE(move.why);
        target.GetTransform().SetPosition(move.to);
        Frame();
        EXPECT_EQ(launcher_->LockedTarget(), nullptr);
        // Back in front: the delay counts again from the unlock.
        target.GetTransform().SetPosition({0, 0, 150});
        const double unlocked = Now();
        while (Now() <= unlocked + launcher_->TimeToLock) {
            EXPECT_EQ(launcher_->LockedTarget(), nullptr);
            Frame();
        }
        Frame();
        EXPECT_EQ(launcher_->LockedTarget(), &target);
    }
}

TEST_F(WeaponLauncherTest, ExactlyOnTheConeEdgeIsAcquiredAndDroppedInTheSameFrame) {
    launcher_->Seeker = true;
    // With no delay the target can be taken again on each frame, so a drop that came a frame late
    // would show up as a lock.
    launcher_->TimeToLock = 0.0f;
    Object("Target", "Enemy", {60, 0, 80});  // dot (0.6, 0, 0.8)·(0, 0, 1) = 0.8 exactly
    Run(1.0);
    EXPECT_EQ(launcher_->LockedTarget(), nullptr);
    // The drop restarted the delay in that frame: with a delay it would never lock.
    launcher_->TimeToLock = 0.5f;
    // The clock has run for 1 s, twice the new delay. Without the restart, this target straight
    // ahead would be locked within the single frame below.
    Object("Ahead", "Enemy", {0, 0, 100});
    Frame();
    EXPECT_EQ(launcher_->LockedTarget(), nullptr);
}

TEST_F(WeaponLauncherTest, AimRayKeepsItsPointWhenItHitsAProjectile) {
    launcher_->ShowCrosshair = true;
    SceneObject& wall = Object("Wall", "Untagged", {0, 0, 50});
    wall.AddComponent<BoxCollider>(glm::vec3(10, 10, 1));
    Frame();
    // The wall is 1 thick around z = 50, so its near face is at 49.5.
    EXPECT_NEAR(launcher_->AimPoint.z, 49.5f, 1e-3f);
    EXPECT_EQ(launcher_->AimObject.Get(), &wall);

    // Stands in front of the wall with its near face at 19.5, which would become the aim point if
    // projectiles counted.
    SceneObject& shot = Object("Shot", "Projectile", {0, 0, 20});
    shot.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    Frame();
    EXPECT_NEAR(launcher_->AimPoint.z, 49.5f, 1e-3f);
    EXPECT_EQ(launcher_->AimObject.Get(), &wall);

    world_.Destroy(shot);
    world_.Destroy(wall);
    Frame();
    Frame();
    // With nothing in the way, the aim point lies at the full aim range.
    EXPECT_FLOAT_EQ(launcher_->AimPoint.z, 10000.0f);
    EXPECT_EQ(launcher_->AimObject.Get(), nullptr);
}

TEST_F(WeaponLauncherTest, TheAimRayIsCastOnlyWhereItsAnswerIsUsed) {
    SceneObject& wall = Object("Wall", "Untagged", {0, 0, 50});
    wall.AddComponent<BoxCollider>(glm::vec3(10, 10, 1));
    // Tells the outcomes apart: the wall crosses the ray at 49.5, so a cast finds something in
    // each row, while an aim point at 100 with no object means that no cast was made.
    launcher_->MaxAimRange = 100;
    // The ray reports a collider's own object, so only a target carrying one can be met.
    SceneObject& bare = Object("Bare", "Enemy");
    SceneObject& solid = Object("Solid", "Enemy");
    solid.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    // Behind the launcher, where a target plays no part in the row.
    const glm::vec3 away{0, 0, -500};
    const struct {
        const char* why;
        bool crosshair, seeker, drawn;
        glm::vec3 bare, solid;
        const SceneObject* found;  // what a cast finds; null when none is cast
        float aimZ;
    } cases[] = {
        {"the crosshair shows the aim point", true, false, true, away, away, &wall, 49.5f},
        {"an undrawn run shows no crosshair", true, false, false, away, away, nullptr, 100.0f},
        {"nobody reads it", false, false, true, away, away, nullptr, 100.0f},
        {"a target on the ray without a collider", false, true, true, {0, 0, 20}, away, nullptr, 100.0f},
        {"a target with a collider beside the ray", false, true, true, away, {5, 0, 20}, &wall, 49.5f},
        {"a target with a collider far off the ray", false, true, true, away, {30, 0, 20}, nullptr, 100.0f},
        {"beyond the range, but its collider may not be", false, true, true, away, {0, 0, 105}, &wall, 49.5f},
        {"a target on the ray", false, true, true, away, {0, 0, 30}, &solid, 29.5f},
    };
    // Each row sets the crosshair, seeker and drawing flags and both positions, so nothing carries
    // over from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        launcher_->ShowCrosshair = c.crosshair;
        launcher_->Seeker = c.seeker;
        world_.Context().SetDrawn(c.drawn);
        bare.GetTransform().SetPosition(c.bare);
        solid.GetTransform().SetPosition(c.solid);
        Frame();  // a moved static collider is placed by the physics step
        Frame();
        EXPECT_EQ(launcher_->AimObject.Get(), c.found);
        EXPECT_NEAR(launcher_->AimPoint.z, c.aimZ, 1e-3f);
    }
    world_.Context().SetDrawn(true);
}

}  // namespace
}  // namespace gf::test
