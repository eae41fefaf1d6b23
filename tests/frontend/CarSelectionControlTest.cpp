/*
 * Drives the car showroom through its public commands and checks three places that must agree: the
 * stored keys, the GameManager fields and the widgets. Open builds the screen by hand and runs its
 * first frame, so stored values a test depends on are written before it. Commands such as Buy and
 * Select act at once, while labels, marks and button states are read after a further frame has
 * refreshed them. Reopening the screen means loading scene 3 and calling Open again.
 */
#include <string>

#include "StandInScenesFixture.h"
#include "core/AdMessages.h"
#include "core/StoredKeys.h"
#include "frontend/CarSelectionControl.h"
#include "frontend/CashFormat.h"
#include "platform/messages/Message.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

// Receives the rewarded-ad message through its table and counts it, so a test can tell one request
// from none or several.
class RewardCounter : public Component {
public:
    void ShowRewardedAd() { ++requests; }
    static constexpr auto kMessages = MessageTable(On<&RewardCounter::ShowRewardedAd>(kShowRewardedAd));
    int requests = 0;
};

class CarSelectionTest : public StandInScenesFixture {
protected:
    /// Builds the showroom (turntable, four cars, labels, marks and the select button) and
    /// runs its first frame.
    Car_selection_Control& Open() {
        SceneObject& table = world_.CreateObject("Turntable");
        auto& control = table.AddComponent<Car_selection_Control>();
        for (int i = 0; i < Car_selection_Control::kCarCount; ++i) {
            // The cars are children of the turntable, so they turn with it.
            control.Cars.emplace_back(world_.CreateObject("Car " + std::to_string(i), &table));
        }
        control.Amount = Ref<Text>(world_.CreateObject("Amount").AddComponent<Text>());
        control.Cash = Ref<Text>(world_.CreateObject("Cash").AddComponent<Text>());
        control.Lock = Ref<SceneObject>(world_.CreateObject("Lock"));
        control.Price_label = Ref<SceneObject>(world_.CreateObject("Price"));
        control.next = Ref<SceneObject>(world_.CreateObject("Continue"));
        SceneObject& alert = world_.CreateObject("Alert");
        // Starts hidden, so a test that later finds it active knows a refused purchase opened it.
        alert.SetActive(false);
        control.Coins_Alert = Ref<SceneObject>(alert);
        control.Select_ = Ref<Button>(world_.CreateObject("Select").AddComponent<Button>());
        Frames();
        return control;
    }
    int Stored(const StoredKey& key) const { return ReadKey(store_, key); }
    // Returns the index of the active car, or -1 when none is active. A second active car fails
    // the test here, so callers need not check for it.
    static int ShownCar(const Car_selection_Control& control) {
        int shown = -1;
        for (std::size_t i = 0; i < control.Cars.size(); ++i) {
            if (control.Cars[i]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two cars shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
};

TEST_F(CarSelectionTest, FreshInstallOpensOnCarZeroOwnedAndSelected) {
    Car_selection_Control& control = Open();
    EXPECT_EQ(ShownCar(control), 0);
    EXPECT_EQ(control._ID, 0);
    // Opening the screen itself stores car 0 as owned; nothing in the test wrote that key.
    EXPECT_EQ(Stored(keys::kCarOwned0), 1);
    EXPECT_TRUE(control.IsOwned(0));
    // The car shown is already the selected one, so there is nothing to select and the way on is
    // open instead.
    EXPECT_FALSE(control.Select_->interactable);
    EXPECT_TRUE(control.next->ActiveSelf());
    EXPECT_FALSE(control.Lock->ActiveSelf());
    EXPECT_FALSE(control.Price_label->ActiveSelf());
    EXPECT_EQ(Game().cash, 0);
    EXPECT_EQ(control.Cash->text, "$0");
}

TEST_F(CarSelectionTest, BuyingCarOneNeedsItsWholePrice) {
    struct Case {
        int cash;
        bool bought;
    };
    // One below the price, exactly the price, and above it: 29999 is refused, 30000 leaves 0 and
    // 45000 leaves 15000.
    for (const Case c : {Case{29999, false}, Case{30000, true}, Case{45000, true}}) {
        SCOPED_TRACE(c.cash);
        // Each case clears the earlier one first, then loads a new scene, and writes the cash
        // before Open so that the screen starts with it.
        FreshInstall();
        world_.LoadSceneNow(3);
        WriteKey(store_, keys::kCash, c.cash);
        Car_selection_Control& control = Open();
        control.Next_Car();
        Frames();
        EXPECT_EQ(control.Price, 30000);
        EXPECT_EQ(control.Amount->text, "$30,000");
        EXPECT_TRUE(control.Lock->ActiveSelf());
        EXPECT_TRUE(control.Price_label->ActiveSelf());
        EXPECT_FALSE(control.next->ActiveSelf());

        control.Buy();
        Frames();
        // A refused purchase must leave the balance whole, in the store as well as in the game
        // state.
        const int left = c.bought ? c.cash - 30000 : c.cash;
        EXPECT_EQ(control.Coins_Alert->ActiveSelf(), !c.bought);
        EXPECT_EQ(Stored(keys::kCarOwned1), c.bought ? 1 : 0);
        EXPECT_EQ(Game().CP_1, c.bought ? 1 : 0);
        EXPECT_EQ(Stored(keys::kCarId), c.bought ? 1 : 0);
        EXPECT_EQ(Game().Car_Id, c.bought ? 1 : 0);
        EXPECT_EQ(Stored(keys::kCash), left);
        EXPECT_EQ(Game().cash, left);
        EXPECT_EQ(control.Cash->text, FormatCash(left));
        EXPECT_EQ(control.next->ActiveSelf(), c.bought);
        EXPECT_EQ(control.Lock->ActiveSelf(), !c.bought);
        // Interactable must be the opposite of bought. After a purchase car 1 is also selected, so
        // the button closes; after a refusal car 0 is still the selected one, so the button stays
        // open even though the shown car is locked.
        EXPECT_FALSE(control.Select_->interactable == c.bought) << "select stays open only for a car not selected";
    }
}

TEST_F(CarSelectionTest, BuyingAnOwnedCarChangesNothing) {
    WriteKey(store_, keys::kCash, 5000);
    Car_selection_Control& control = Open();
    // Car 0 is shown and owned. The balance stays at 5000 and no alert appears, so ownership is
    // settled before the price is looked at.
    control.Buy();
    Frames();
    EXPECT_EQ(Stored(keys::kCash), 5000);
    EXPECT_FALSE(control.Coins_Alert->ActiveSelf());
}

TEST_F(CarSelectionTest, APurchaseRightAfterChangingCarPaysTheShownCarsPrice) {
    // Both taps land in one frame, before the per-frame refresh of the price.
    WriteKey(store_, keys::kCash, 40000);
    Car_selection_Control& control = Open();
    // No frame runs between these calls. The 40000 would pay for car 1 at 30000 but not for car 2,
    // so a price left over from an earlier car could let the purchase through.
    control.Next_Car();
    control.Next_Car();
    control.Buy();
    EXPECT_EQ(Stored(keys::kCarOwned2), 0);
    EXPECT_EQ(Stored(keys::kCash), 40000);
    EXPECT_TRUE(control.Coins_Alert->ActiveSelf());
}

TEST_F(CarSelectionTest, CyclingWrapsAtBothEnds) {
    Car_selection_Control& control = Open();
    // Stepping back from car 0 lands on car 3, the last of four, and one step forward returns to
    // 0.
    control.Previous_Car();
    EXPECT_EQ(ShownCar(control), 3);
    control.Next_Car();
    EXPECT_EQ(ShownCar(control), 0);
    for (int i = 0; i < 3; ++i) control.Next_Car();
    EXPECT_EQ(ShownCar(control), 3);
    control.Next_Car();
    EXPECT_EQ(ShownCar(control), 0);
}

TEST_F(CarSelectionTest, SelectTakesOnlyOwnedCars) {
    WriteKey(store_, keys::kCarOwned2, 1);
    Car_selection_Control& control = Open();
    control.Next_Car();
    control.Select();  // car 1 is not owned
    // The refused selection leaves car 0 chosen. Select checks ownership itself, since the button
    // is not what blocks the call here.
    EXPECT_EQ(Game().Car_Id, 0);
    control.Next_Car();
    Frames();
    EXPECT_TRUE(control.Select_->interactable);
    EXPECT_FALSE(control.next->ActiveSelf()) << "owned but not selected";
    control.Select();
    Frames();
    EXPECT_EQ(Game().Car_Id, 2);
    EXPECT_EQ(Stored(keys::kCarId), 2);
    EXPECT_FALSE(control.Select_->interactable);
    EXPECT_TRUE(control.next->ActiveSelf());
}

TEST_F(CarSelectionTest, ResetKeepsThisRunsPurchasesOwnedUntilTheScreenReopens) {
    WriteKey(store_, keys::kCash, 30000);
    Car_selection_Control& control = Open();
    control.Next_Car();
    control.Buy();
    control.reset_prefs();
    // The reset clears the purchase but leaves car 0 owned, so the player still has a car.
    EXPECT_EQ(Stored(keys::kCarOwned1), 0);
    EXPECT_EQ(Stored(keys::kCarOwned0), 1);
    EXPECT_EQ(Stored(keys::kCash), 0) << "the cash is not given back";
    Frames();
    // The open screen holds its own ownership state and does not reread the cleared key on the
    // next frame.
    EXPECT_TRUE(control.IsOwned(1));
    EXPECT_FALSE(control.Lock->ActiveSelf());

    world_.LoadSceneNow(3);
    Car_selection_Control& reopened = Open();
    EXPECT_FALSE(reopened.IsOwned(1));
    // The reset does not touch the stored car id, so the screen reopens on a car that is locked
    // again and offers no way on.
    EXPECT_EQ(ShownCar(reopened), 1) << "the stored selection still points at car 1";
    EXPECT_TRUE(reopened.Lock->ActiveSelf());
    EXPECT_FALSE(reopened.next->ActiveSelf());
}

TEST_F(CarSelectionTest, ABalanceRaisedElsewhereShowsOnTheNextFrame) {
    Car_selection_Control& control = Open();
    // Written straight to the store, past the control, so the label can change only if the control
    // rereads the balance each frame.
    WriteKey(store_, keys::kCash, ReadKey(store_, keys::kCash) + 750);
    Frames();
    EXPECT_EQ(control.Cash->text, "$750");
    EXPECT_EQ(Game().cash, 750);
}

TEST_F(CarSelectionTest, AStoredCarOutsideTheShowroomOpensOnCarZero) {
    // Valid ids run from 0 to 3, so 4 is the first one past the end; the fallback must also cover
    // negative and very large numbers.
    for (const int stored : {4, -1, 1000000}) {
        SCOPED_TRACE(stored);
        world_.LoadSceneNow(3);
        WriteKey(store_, keys::kCarId, stored);
        Car_selection_Control& control = Open();
        EXPECT_EQ(ShownCar(control), 0);
        EXPECT_EQ(Game().Car_Id, 0);
    }
}

TEST_F(CarSelectionTest, RewardAsksTheAdsObjectOnceItExists) {
    Car_selection_Control& control = Open();
    control.reward();  // no ads object: skipped
    auto& counter = world_.CreateObject(kAdsObjectName).AddComponent<RewardCounter>();
    // Gives the control a frame in which to find the new object before the request is made.
    Frames();
    control.reward();
    // Exactly one: the request made before the object existed was dropped, not kept for later
    // delivery.
    EXPECT_EQ(counter.requests, 1);
}

TEST_F(CarSelectionTest, TheTurntableTurnsOnGameTime) {
    Car_selection_Control& control = Open();
    control.Rotation_Factor = 30;
    const float before = control.GetTransform().LocalEulerAngles().y;
    Frames(30);
    const float after = control.GetTransform().LocalEulerAngles().y;
    // A factor of 30 is degrees per second, so 30 frames covering half a second turn the table by
    // 15 degrees.
    EXPECT_NEAR(after - before, 15.0f, 0.5f);
    world_.GetTime().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(control.GetTransform().LocalEulerAngles().y, after, 1e-3f);
}

TEST_F(CarSelectionTest, BackKeyAndBackButtonLeadToTheMenuAndNextToTheRace) {
    Open();
    world_.GetService<Input>()->Queue(InputEvent::BackDown());
    Frames();
    EXPECT_EQ(world_.CurrentSceneIndex(), 0);
    // Releases the key, so that it does not count as held when the showroom is opened again below.
    world_.GetService<Input>()->Queue(InputEvent::BackUp());

    world_.LoadSceneNow(3);
    Open().Next();
    Frames();
    EXPECT_EQ(world_.CurrentSceneIndex(), 2);
}

TEST(CashFormatTest, GroupsThousands) {
    EXPECT_EQ(FormatCash(0), "$0");
    EXPECT_EQ(FormatCash(999), "$999");
    EXPECT_EQ(FormatCash(1000), "$1,000");
    EXPECT_EQ(FormatCash(100000), "$100,000");
    EXPECT_EQ(FormatCash(-2500), "-$2,500");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. Its
    // negation does not fit either, so the formatter cannot simply flip the sign in int.
    EXPECT_EQ(FormatCash(-2147483647 - 1), "-$2,147,483,648");
}

}  // namespace
}  // namespace gf
