/*
 * Checks what projectiles do between launch and disappearance: direct hits, blasts, the missile's
 * timer and homing, the bullet's speed ramp and instant ray shots. The builders make cars that log
 * their hits and bare flying bodies, to which a test adds a mover and a Damage component. The test
 * then steps frames and reads the hit logs, the live-projectile count, or a Ref that turns false
 * once its object is gone.
 */
#include "CombatFixture.h"
#include "combat/Damage.h"
#include "combat/MoverBullet.h"
#include "combat/MoverMissile.h"
#include "combat/RayShoot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace gf::test {
namespace {

class ProjectileTest : public CombatFixture {
protected:
    /// A dynamic car-like box with a hit log, on its own object.
    HitLog& Car(const std::string& name, const std::string& tag, glm::vec3 at) {
        // The object stands in its place before its body and collider are added.
        SceneObject& car = Object(name, tag, at);
        car.AddComponent<RigidBody>().SetMass(1000.0f);
        car.AddComponent<BoxCollider>(glm::vec3(2, 1, 4));
        return car.AddComponent<HitLog>();
    }
    /// A flying projectile at `at` heading +z.
    SceneObject& Projectile(glm::vec3 at) {
        SceneObject& shot = Object("Shot", "Projectile", at);
        shot.AddComponent<RigidBody>().SetUseGravity(false);
        shot.AddComponent<SphereCollider>(0.2f);
        return shot;
    }
};

TEST_F(ProjectileTest, DirectBulletSendsOneHitWithItsOwnerAndGoesAway) {
    HitLog& target = Car("Target", "Enemy", {0, 0, 10});
    SceneObject& shooter = Object("Shooter", "Player");
    SceneObject& bullet = Projectile({0, 0, 0});
    auto& mover = bullet.AddComponent<MoverBullet>();
    mover.Lifetime = 3;
    auto& damage = bullet.AddComponent<Damage>();
    damage.Owner = shooter;
    // Taken while the bullet exists, because the plain reference must not be used once the bullet
    // may be gone.
    const Ref<SceneObject> alive(bullet);
    // The count is already 1 here, before a frame has run.
    EXPECT_EQ(projectiles_->Count(), 1);
    // One second is well short of the 3 s Lifetime, so it is the hit that removes the bullet, not
    // its age.
    Run(1.0);
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_EQ(target.hits[0].Damage, 20);
    EXPECT_EQ(target.hits[0].Owner.Get(), &shooter);
    EXPECT_FALSE(alive);
    EXPECT_EQ(projectiles_->Count(), 0);
}

TEST_F(ProjectileTest, BlastReachesEveryAcceptedColliderInItsRadiusTheShootersIncluded) {
    HitLog& hit = Car("Hit", "Enemy", {0, 0, 6});
    HitLog& shooter = Car("Shooter", "Player", {0, 0, -12});
    HitLog& spared = Car("Spared", "Friend", {8, 0, 0});
    HitLog& outside = Car("Outside", "Enemy", {0, 0, 40});
    // A car built like the game's: its collider on an untagged child; the car's tag counts.
    SceneObject& compound = Object("Compound", "Friend", {-8, 0, 0});
    compound.AddComponent<RigidBody>().SetMass(1000.0f);
    SceneObject& body = world_.CreateObject("Body", &compound);
    body.AddComponent<BoxCollider>(glm::vec3(2, 1, 4));
    // The log sits on the child that carries the collider, so it would catch a blast message sent
    // to that object.
    HitLog& compoundHits = body.AddComponent<HitLog>();
    SceneObject& missile = Projectile({0, 0, 0});
    missile.AddComponent<MoverBullet>().Lifetime = 5;
    auto& damage = missile.AddComponent<Damage>();
    damage.Explosive = true;
    damage.Owner = shooter.Object();
    // Spares the two cars 8 to the sides. They are nearer than the shooter 12 behind, who is hit,
    // so distance cannot be what saves them.
    damage.IgnoreTag = {"Friend"};
    Run(1.0);
    EXPECT_EQ(hit.hits.size(), 1u) << "no direct message, one from the blast";
    EXPECT_EQ(shooter.hits.size(), 1u);
    EXPECT_EQ(spared.hits.size(), 0u);
    EXPECT_EQ(compoundHits.hits.size(), 0u) << "the ignored tag is the car's, not its collider's";
    EXPECT_EQ(outside.hits.size(), 0u);
    EXPECT_EQ(shooter.hits.at(0).Owner.Get(), &shooter.Object());
}

TEST_F(ProjectileTest, MissileGoesOffHalfASecondBeforeItsLifetime) {
    SceneObject& missile = Projectile({0, 0, 0});
    auto& mover = missile.AddComponent<MoverMissile>();
    // Nothing stands in this missile's way, so only its timer can set it off.
    mover.Noise = glm::vec3(0.0f);
    missile.AddComponent<Damage>();
    const Ref<SceneObject> alive(missile);
    while (alive) Frame();
    // Started in the first frame; gone within a few frames of 4.5 s, long before 5 s.
    EXPECT_GE(Now(), 4.5);
    // Leaves 3.5 steps, or 0.07 s, of slack for the frames around start and removal.
    EXPECT_LT(Now(), 4.5 + 3.5 * kStep);
}

TEST_F(ProjectileTest, SeekingMissileLocksTheNearestStrictlyInsideItsRange) {
    struct Case {
        std::vector<float> distances;
        const char* expected;
    };
    // The farther candidate is created first, so picking the first one found would fail. The
    // single one at 70 stands on the edge of the range and must not be locked.
    for (const Case& c : {Case{{60, 40}, "At 40"}, Case{{70}, nullptr}}) {
        std::vector<SceneObject*> candidates;
        for (float d : c.distances) {
            candidates.push_back(&Object("At " + std::to_string(static_cast<int>(d)), "Enemy", {0, 0, d}));
        }
        SceneObject& missile = Object("Missile", "Projectile");
        auto& mover = missile.AddComponent<MoverMissile>();
        mover.Seeker = true;
        mover.Damping = 0.0f;
        // Checks before each frame that there is no target yet. If DurationLock were 3, the checks
        // before frames 1 to 5 would have to find none, and the lock would have to be there after
        // frame 5.
        for (int frame = 0; frame < mover.DurationLock + 2; ++frame) {
            EXPECT_EQ(mover.Target.Get(), nullptr) << "searching starts on frame DurationLock + 2";
            Frame();
        }
        if (c.expected) {
            ASSERT_NE(mover.Target.Get(), nullptr);
            EXPECT_EQ(mover.Target->Name(), c.expected);
        } else {
            EXPECT_EQ(mover.Target.Get(), nullptr);
        }
        // Clears the missile and its candidates, so the next case cannot lock a leftover.
        world_.Destroy(missile);
        for (SceneObject* candidate : candidates) world_.Destroy(*candidate);
        Frame();
    }
}

TEST_F(ProjectileTest, HomingIsLostBelowTheConeAndTheMissileFliesStraight) {
    SceneObject& target = Object("Target", "Enemy", {0, 0, 50});
    SceneObject& missile = Object("Missile", "Projectile");
    auto& mover = missile.AddComponent<MoverMissile>();
    mover.Damping = 0.0f;  // no turning: the bearing alone decides
    mover.Target = target;
    Frame();
    EXPECT_EQ(mover.Target.Get(), &target);
    // 28 / sqrt(50² + 28²) = 28 / 57.3. That distance is still below the 70 of the range test, so
    // the bearing is what loses the target.
    target.GetTransform().SetPosition({50, 0, 28});  // dot ≈ 0.49
    Frame();
    EXPECT_EQ(mover.Target.Get(), nullptr);
}

TEST_F(ProjectileTest, BulletSpeedRampsByItsGainPerStep) {
    SceneObject& bullet = Projectile({0, 0, 0});
    auto& mover = bullet.AddComponent<MoverBullet>();
    mover.Lifetime = 10;
    mover.Speed = 80.0f;
    mover.SpeedMax = 100.0f;
    mover.SpeedMult = 10.0f;
    const Ref<MoverBullet> alive(mover);
    Frame();
    // One step adds SpeedMult times the step: 10 × 0.02 = 0.2.
    EXPECT_NEAR(mover.Speed, 80.2f, 1e-4f);
    // 100 steps of 0.2 reach the cap; read it well after that, while the bullet still flies.
    Run(5.0);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(alive->Speed, 100.0f, 0.2f);
    // Summed float steps may end just under 100, and then one more gain of 0.2 is added. The
    // bounds allow both outcomes.
    EXPECT_GE(alive->Speed, 100.0f - 1e-3f);
    EXPECT_LE(alive->Speed, 100.0f + 0.2f);
}

TEST_F(ProjectileTest, RayMissEndsAtItsRangeAndAHitDamagesEvenAnIgnoredTag) {
    SceneObject& miss = Object("Miss", "Projectile", {5, 0, 0});
    auto& missRay = miss.AddComponent<RayShoot>();
    HitLog& ignored = Car("Ignored", "Player", {-5, 0, 30});
    SceneObject& hit = Object("Hit", "Projectile", {-5, 0, 0});
    auto& hitRay = hit.AddComponent<RayShoot>();
    hitRay.IgnoreTag = {"Player"};
    hitRay.Owner = miss;
    EXPECT_EQ(projectiles_->Count(), 2);
    Frame();
    // The car stands at x = -5, so this ray at x = 5 meets nothing and ends at its full range.
    EXPECT_EQ(missRay.AimPoint, glm::vec3(5, 0, 10000));
    ASSERT_EQ(ignored.hits.size(), 1u);
    EXPECT_EQ(ignored.hits[0].Damage, 20);
    // The box is 4 long and centred at z = 30, so its near face is at 28.
    EXPECT_NEAR(hitRay.AimPoint.z, 28.0f, 1e-3f);
    Run(1.0 + kStep);
    EXPECT_EQ(projectiles_->Count(), 0);
}

}  // namespace
}  // namespace gf::test
