/*
 * Checks how damage messages lower a car's hit points and what its destruction sets off: a lost
 * race and a cash award for the player's car, a dead tag and no award for a rival. SetUp stages
 * the race controller, the overlay and the health bar. BuildCar then adds the car, and the tests
 * send hits to it and read the log, the settings store and the game status.
 */
#include <limits>

#include "CombatFixture.h"
#include "combat/DeadScript.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ui/Slider.h"
#include "race/LevelManager.h"

namespace gf::test {

/// A car with hit points, a death reaction and a message log; a race controller (switched
/// off, so only its result check runs) and the HUD's overlay with its flash child.
class DamageManagerTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The tests expect either "Loose" or no status at all, so it has to start empty.
        GameManager::Instance(context_).GameStatus.reset();
        WriteKey(store_, keys::kCash, 10);
        Object("Controller", "GameController").AddComponent<LevelManager>().SetEnabled(false);
        SceneObject& blood = Object("Blood", DamageManager::kBloodTag);
        flash_ = &world_.CreateObject("Flash", &blood);
        // Starts hidden, so finding it active after a hit shows that the hit switched it on.
        flash_->SetActive(false);
        bar_ = &world_.CreateObject("Bar").AddComponent<Slider>();
        bar_->SetRange(0, 100);
    }
    void TearDown() override {
        GameManager::Instance(context_).GameStatus.reset();
        CombatFixture::TearDown();
    }

    // Builds the car and a killer on the opposite side. Each call points log_, weapons_ and
    // killer_ at the new objects.
    DamageManager& BuildCar(bool isAi) {
        SceneObject& car = Object(isAi ? "Rival" : "Viper", isAi ? "Enemy" : "Player");
        log_ = &car.AddComponent<HitLog>();
        auto& damage = car.AddComponent<DamageManager>();
        damage.Is_Ai = isAi;
        damage.HealthBar = Ref<Slider>(*bar_);
        weapons_ = &world_.CreateObject("Weapons", &car);
        damage.weapon_ctrl = Ref<SceneObject>(*weapons_);
        car.AddComponent<Dead_Script>().Is_Ai = isAi;
        killer_ = &Object("Killer", isAi ? "Player" : "Enemy");
        Frame();
        return damage;
    }
    // Goes through the message system and not a direct call, so the HitLog on the same object
    // records the hit too. BuildCar must have run, since it sets killer_.
    void Hit(DamageManager& damage, int points) { damage.Object().Send(kApplyDamage, DamagePackage{points, killer_}); }

    SceneObject* flash_ = nullptr;
    Slider* bar_ = nullptr;
    HitLog* log_ = nullptr;
    SceneObject* weapons_ = nullptr;
    SceneObject* killer_ = nullptr;
};

namespace {

TEST_F(DamageManagerTest, HitsOfFortyDestroyOnTheThirdAndIgnoreTheFourth) {
    DamageManager& damage = BuildCar(true);
    struct Step {
        float hp;
        int deaths;
    };
    // From 100 points, hits of 40 leave 60, 20 and -20. HP may go below zero, but the bar stops at
    // 0.
    for (const Step step : {Step{60, 0}, Step{20, 0}, Step{-20, 1}}) {
        Hit(damage, 40);
        EXPECT_FLOAT_EQ(damage.HP, step.hp);
        EXPECT_FLOAT_EQ(bar_->Value(), std::max(step.hp, 0.0f));
        EXPECT_EQ(log_->Count(kOnDead.name), step.deaths);
    }
    const std::vector<std::string> before = log_->received;
    Hit(damage, 40);
    EXPECT_FLOAT_EQ(damage.HP, -20);
    EXPECT_EQ(log_->received.size(), before.size() + 1) << "only the ignored hit itself arrives";
}

TEST_F(DamageManagerTest, PlayerDestroyedLosesTheRaceWithAConsolation) {
    DamageManager& damage = BuildCar(false);
    // Takes HP to exactly 0, which already counts as destroyed. The cash goes from 10 to 85, an
    // award of 75.
    Hit(damage, 100);
    EXPECT_EQ(damage.HP, 0.0f);
    EXPECT_EQ(GameManager::Instance(context_).GameStatus, std::optional<std::string>("Loose"));
    EXPECT_EQ(ReadKey(store_, keys::kCash), 85);
    EXPECT_EQ(GameManager::Instance(context_).cash, 85);
    EXPECT_EQ(log_->received, (std::vector<std::string>{"ApplyDamage", "OnDead", "StopPlayerCar", "OffSoundCar"}));
    EXPECT_EQ(log_->killers.at(0).Get(), killer_);
    EXPECT_FALSE(weapons_->ActiveSelf());
    EXPECT_EQ(damage.Object().Tag(), "Player");
    // A hit on the wreck must not pay again, which would make 160.
    Hit(damage, 10);
    EXPECT_EQ(ReadKey(store_, keys::kCash), 85);
}

TEST_F(DamageManagerTest, TheConsolationOnAHugeBalanceSaturatesInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Adding 75 to this balance would pass the largest int by 55.
    WriteKey(store_, keys::kCash, kMax - 20);
    Hit(BuildCar(false), 100);
    EXPECT_EQ(ReadKey(store_, keys::kCash), kMax);
    EXPECT_EQ(GameManager::Instance(context_).cash, kMax);
}

TEST_F(DamageManagerTest, AiCarDestroyedIsTaggedDeadAndPaysNothing) {
    DamageManager& damage = BuildCar(true);
    Hit(damage, 150);
    EXPECT_EQ(damage.Object().Tag(), DamageManager::kDeadTag);
    // A rival gets Stop_Driving where the player's car gets StopPlayerCar.
    EXPECT_EQ(log_->received, (std::vector<std::string>{"ApplyDamage", "OnDead", "Stop_Driving", "OffSoundCar"}));
    EXPECT_EQ(ReadKey(store_, keys::kCash), 10);
    EXPECT_FALSE(GameManager::Instance(context_).GameStatus.has_value());
    EXPECT_FALSE(weapons_->ActiveSelf());
}

TEST_F(DamageManagerTest, OverlayShowsTwoSecondsFromTheFirstHitAndASecondHitDoesNotExtendIt) {
    DamageManager& damage = BuildCar(false);
    const double first = Now();
    Hit(damage, 5);
    EXPECT_TRUE(flash_->ActiveSelf());
    Run(1.0);
    // Comes 1 s into the flash. If it extended the flash, the overlay would hide about 3 s after
    // the first hit, not 2 s.
    Hit(damage, 5);
    while (flash_->ActiveSelf()) Frame();
    EXPECT_NEAR(Now() - first, DamageManager::kFlashSeconds, 1.5 * kStep);
    Run(0.5);
    EXPECT_FALSE(flash_->ActiveSelf());
    Run(1.0);  // the second hit's sequence ends too and hides it again
    EXPECT_FALSE(flash_->ActiveSelf());
}

}  // namespace
}  // namespace gf::test
