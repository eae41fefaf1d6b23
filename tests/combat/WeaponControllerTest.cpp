/*
 * Checks how a car's controller picks one launcher from its list, fires it while the fire button
 * is held, and passes the selection and the shooting mode on to the aimer. BuildCar wires the car,
 * its launchers, the aimer and the button together. The tests then drive the controller mostly by
 * messages to the car, as well as by direct calls, and watch ammo, recorded shots and active
 * flags.
 */
#include <vector>

#include "CombatFixture.h"
#include "combat/AILook.h"
#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"

namespace gf::test {
namespace {

/// A car with a controller on its root and `count` launchers under a mount with an aimer.
class WeaponControllerTest : public CombatFixture {
protected:
    // Takes at most three launchers, one for each recorder. They are created before the controller
    // because its WeaponLists is read straight after this call, with no frame in between.
    WeaponController& BuildCar(int count, bool isAi = false) {
        SceneObject& car = Object("Car", isAi ? "Enemy" : "Player");
        SceneObject& mount = world_.CreateObject("Mount", &car);
        for (int i = 0; i < count; ++i) {
            auto& launcher = world_.CreateObject("Launcher" + std::to_string(i), &mount).AddComponent<WeaponLauncher>();
            launcher.Missile = recorders_[static_cast<std::size_t>(i)].recipe;
            // Far more than the tests fire, so reloading cannot disturb the shot timing.
            launcher.Ammo = 1000;
        }
        aimer_ = &mount.AddComponent<AILook>();
        // Starts switched off, so shots come from the test's own commands and a mode message that
        // switches the aimer on can be seen.
        aimer_->SetEnabled(false);
        button_ = &Object("FireButton");
        auto& controller = car.AddComponent<WeaponController>();
        controller.is_Ai = isAi;
        controller.ai_look = Ref<AILook>(*aimer_);
        controller.shootbutton = Ref<SceneObject>(*button_);
        aimer_->weapon = Ref<WeaponController>(controller);
        return controller;
    }
    // One flag per launcher, in list order.
    std::vector<bool> ActiveFlags(const WeaponController& controller) const {
        std::vector<bool> flags;
        for (const auto& launcher : controller.WeaponLists) flags.push_back(launcher->OnActive);
        return flags;
    }

    ShotRecorder recorders_[3];
    AILook* aimer_ = nullptr;
    SceneObject* button_ = nullptr;
};

TEST_F(WeaponControllerTest, CarWithoutLaunchersFiresNothing) {
    WeaponController& controller = BuildCar(0);
    // Tries both ways to fire, the held button and the direct call, against an empty list.
    controller.Object().Send(kFireButtonDown);
    Run(1.0);
    controller.LaunchWeapon();
    EXPECT_TRUE(controller.WeaponLists.empty());
    EXPECT_EQ(controller.GetCurrentWeapon(), nullptr);
}

TEST_F(WeaponControllerTest, HeldFireShootsOncePerFrameWithinTheLauncherInterval) {
    // With no interval every frame's single Shoot fires: a second call in the same frame would
    // find now == nextFireTime and fire nothing. At 0.1 s shots leave more than 0.2 s apart.
    struct Case {
        float fireRate;
        double minGap;
        double maxGap;
    };
    // Without an interval the gaps lie around one 0.02 s frame, between 0.01 and 0.03 s. With 0.1
    // s they lie between 0.2 and 0.23 s, as shots leave only on frames.
    for (const Case c : {Case{0.0f, kStep * 0.5, kStep * 1.5}, Case{0.1f, 0.2, 0.2 + kStep * 1.5}}) {
        SCOPED_TRACE(c.fireRate);
        WeaponController& controller = BuildCar(1);
        WeaponLauncher& gun = *controller.WeaponLists[0];
        gun.FireRate = c.fireRate;
        controller.Object().Send(kFireButtonDown);
        std::vector<double> shotTimes;
        int ammo = gun.Ammo;
        for (int frame = 0; frame < 100; ++frame) {
            Frame();
            // A drop in ammo marks a shot, and the frame's time is taken as the shot's time.
            if (gun.Ammo != ammo) shotTimes.push_back(Now());
            EXPECT_GE(gun.Ammo, ammo - 1) << "two shots in one frame";
            ammo = gun.Ammo;
        }
        // Guards the loop below, which would pass without checking anything if there were fewer
        // than two shots. The 100 frames last 2 s, enough for about eight shots at the wider gap.
        ASSERT_GT(shotTimes.size(), 5u);
        for (std::size_t i = 1; i < shotTimes.size(); ++i) {
            EXPECT_GT(shotTimes[i] - shotTimes[i - 1], c.minGap);
            EXPECT_LT(shotTimes[i] - shotTimes[i - 1], c.maxGap);
        }
        controller.Object().Send(kFireButtonUp);
        const int left = gun.Ammo;
        Run(1.0);
        EXPECT_EQ(gun.Ammo, left);
        // The launchers are children of the car and go with it before the next case builds its
        // own.
        world_.Destroy(controller.Object());
        Frame();
    }
}

TEST_F(WeaponControllerTest, SelectionPastTheListSelectsNothingAndZeroRestoresTheFirst) {
    WeaponController& controller = BuildCar(2);
    SceneObject& car = controller.Object();
    Frame();
    EXPECT_EQ(ActiveFlags(controller), (std::vector<bool>{true, false}));

    // With two launchers the valid indexes are 0 and 1, so 2 is one past the end. Both launchers
    // go inactive and nothing fires, yet the aimer still takes over the index.
    car.Send(kSwitchSelectiveWeapon, 2);
    car.Send(kFireButtonDown);
    Run(1.0);
    EXPECT_EQ(ActiveFlags(controller), (std::vector<bool>{false, false}));
    EXPECT_EQ(recorders_[0].Count() + recorders_[1].Count(), 0u);
    EXPECT_EQ(aimer_->indexWeapon, 2);

    car.Send(kSwitchSelectiveWeapon, 0);
    Run(0.5);
    EXPECT_EQ(ActiveFlags(controller), (std::vector<bool>{true, false}));
    EXPECT_GT(recorders_[0].Count(), 0u);
    EXPECT_EQ(recorders_[1].Count(), 0u);
}

TEST_F(WeaponControllerTest, SwitchWeaponWrapsAndTheAimerFollows) {
    WeaponController& controller = BuildCar(3);
    Frame();
    std::vector<int> seen;
    // Four switches over three launchers go from 0 to 1, 2, back to 0, then 1.
    for (int i = 0; i < 4; ++i) {
        controller.SwitchWeapon();
        seen.push_back(controller.CurrentWeapon);
        EXPECT_EQ(aimer_->indexWeapon, controller.CurrentWeapon);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(WeaponControllerTest, ModeMessagesReachTheAimerOnlyOnTheirSide) {
    struct Case {
        bool isAi;
        bool shootAutoEnables;
        bool aiModeEnables;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.isAi ? "AI car" : "player's car");
        WeaponController& controller = BuildCar(1, c.isAi);
        SceneObject& car = controller.Object();
        car.Send(kShootAuto);
        EXPECT_EQ(aimer_->Enabled(), c.shootAutoEnables);
        EXPECT_FALSE(button_->ActiveSelf()) << "the fire button hides on every car";
        // Turns the aimer off on both kinds of car, so the AI message below starts from a disabled
        // aimer.
        car.Send(kShootWill);
        EXPECT_FALSE(aimer_->Enabled());
        EXPECT_TRUE(button_->ActiveSelf());
        car.Send(kAiShootMode, true);
        EXPECT_EQ(aimer_->Enabled(), c.aiModeEnables);
        world_.Destroy(car);
        Frame();
    }
}

}  // namespace
}  // namespace gf::test
