#include <cmath>

#include "CombatFixture.h"
#include "combat/AILook.h"
#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"

namespace gf::test {
namespace {

/// An aimer at the origin looking along +z, firing through a controller with one launcher
/// that has no interval, so every LaunchWeapon call is one shot.
class AILookTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        SceneObject& car = Object("Shooter", "Player");
        auto& launcher = world_.CreateObject("Gun", &car).AddComponent<WeaponLauncher>();
        launcher.Missile = shots_.recipe;
        launcher.FireRate = 0.0f;
        launcher.InfinityAmmo = true;
        controller_ = &car.AddComponent<WeaponController>();
        aimer_ = &car.AddComponent<AILook>();
        aimer_->weapon = Ref<WeaponController>(*controller_);
    }

    ShotRecorder shots_;
    WeaponController* controller_ = nullptr;
    AILook* aimer_ = nullptr;
};

TEST_F(AILookTest, FiresOnlyAboveTheDotProductThreshold) {
    // The mount does not turn (Brrel_RotaionTime 0), so the target's bearing fixes the dot.
    struct Case {
        float dot;
        bool fires;
    };
    for (const Case c : {Case{0.895f, false}, Case{0.9f, false}, Case{0.905f, true}}) {
        SCOPED_TRACE(c.dot);
        SceneObject& target =
            Object("Target", "Enemy", glm::vec3(std::sqrt(1.0f - c.dot * c.dot), 0.0f, c.dot) * 50.0f);
        const std::size_t before = shots_.Count();
        Frame();  // the search frame fires nothing
        EXPECT_EQ(aimer_->Target(), &target);
        Frame();
        EXPECT_EQ(shots_.Count() > before, c.fires);
        world_.Destroy(target);
        Frame();
        Frame();  // the lost target is searched for again, and nothing is found
    }
}

TEST_F(AILookTest, PicksTheNearestStrictlyInsideDistance) {
    SceneObject& far = Object("Far", "Enemy", {0, 0, 500});
    SceneObject& near = Object("Near", "Enemy", {0, 0, 300});
    Frame();
    EXPECT_EQ(aimer_->Target(), &near);
    world_.Destroy(near);
    world_.Destroy(far);
    Object("AtTheEdge", "Enemy", {0, 0, 1000});
    Frame();
    Run(1.0);
    EXPECT_EQ(aimer_->Target(), nullptr);
}

TEST_F(AILookTest, DropsItsTargetThreeSecondsAfterAcquiringItAndPicksItAgain) {
    SceneObject& target = Object("Target", "Enemy", {0, 0, 20});
    Frame();
    const double acquired = Now();
    ASSERT_EQ(aimer_->Target(), &target);
    while (aimer_->Target()) Frame();
    EXPECT_GT(Now(), acquired + AILook::kRetargetSeconds);
    EXPECT_LE(Now(), acquired + AILook::kRetargetSeconds + kStep * 1.5);
    Frame();
    EXPECT_EQ(aimer_->Target(), &target);
}

}  // namespace
}  // namespace gf::test
