/*
 * Runs the car selection screen: it shows one car at a time, sells and selects cars, and leads on
 * to gameplay or back to the main menu. Ownership, selection and cash live in the settings store
 * and are copied into the run's GameManager record. OnStart fills those copies, the buttons change
 * both sides, and OnUpdate redraws the lock, price and balance from them each frame, so button
 * handlers need not refresh every widget themselves.
 */
#include "frontend/CarSelectionControl.h"

#include "core/AdMessages.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "core/SceneRefs.h"
#include "core/StoredKeys.h"
#include "frontend/CashFormat.h"
#include "platform/input/Input.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

// Any index other than 1 to 3 lands on car 0's field, so callers check the range first.
int& OwnershipCopy(GameManager& game, int car) {
    switch (car) {
        case 1: return game.CP_1;
        case 2: return game.CP_2;
        case 3: return game.CP_3;
        default: return game.CP_0;
    }
}

bool ValidCar(int car) { return car >= 0 && car < Car_selection_Control::kCarCount; }

}  // namespace

int Car_selection_Control::PriceOf(int car) { return ValidCar(car) ? kPrices[static_cast<std::size_t>(car)] : 0; }

bool Car_selection_Control::IsOwned(int car) const {
    if (!ValidCar(car)) return false;
    // Either the stored key or the run's copy is enough to count as owned; the range check above
    // protects the array index.
    return ReadKey(Context().Settings(), keys::kCarOwned[static_cast<std::size_t>(car)]) == 1 ||
           OwnershipCopy(GameManager::Instance(Context()), car) == 1;
}

void Car_selection_Control::OnStart() {
    GameManager& game = GameManager::Instance(Context());
    SettingsStore& store = Context().Settings();
    ReadBalance();
    ShowBalance();
    for (const Ref<SceneObject>& car : Cars) SetActiveIfSet(car, false);

    const int stored = ReadKey(store, keys::kCarId);
    // A stored index outside the range, such as 7, falls back to car 0, so the later array
    // accesses stay in bounds.
    game.Car_Id = ValidCar(stored) ? stored : 0;
    // Car 0 is granted before the loop below copies ownership, because its key defaults to 0 and
    // would otherwise be copied as not owned.
    WriteKey(store, keys::kCarOwned0, 1);
    for (int car = 0; car < kCarCount; ++car) {
        OwnershipCopy(game, car) = ReadKey(store, keys::kCarOwned[static_cast<std::size_t>(car)]);
    }
    ShowCar(game.Car_Id);
}

void Car_selection_Control::OnUpdate() {
    // Scaling by the frame time keeps the turning speed the same at any frame rate.
    GetTransform().Rotate({0.0f, 1.0f, 0.0f},
                          static_cast<float>(Rotation_Factor) * static_cast<float>(GetWorld().GetTime().DeltaTime()));
    RefreshLockStatus();
    // Looked up again while the reference is empty, so the object may appear after this screen has
    // started.
    if (!ads) ads = Ref<SceneObject>(GetWorld().Find(kAdsObjectName));
    ReadBalance();
    ShowBalance();
    const Input* input = GetWorld().GetService<Input>();
    if (input && input->BackKeyHeld()) Back();
}

void Car_selection_Control::RefreshLockStatus() {
    const GameManager& game = GameManager::Instance(Context());
    // Select is enabled only while another car than the selected one is shown. The next button
    // works the other way round: it needs the shown car to be both owned and selected, so a race
    // cannot be started with a car merely being browsed.
    if (Button* select = Select_.Get()) select->interactable = _ID != game.Car_Id;
    Price = PriceOf(_ID);
    if (IsOwned(_ID)) {
        SetActiveIfSet(Lock, false);
        SetActiveIfSet(Price_label, false);
        SetActiveIfSet(next, _ID == game.Car_Id);
    } else {
        SetActiveIfSet(Lock, true);
        SetActiveIfSet(next, false);
        SetActiveIfSet(Price_label, true);
    }
    if (Text* amount = Amount.Get()) amount->text = FormatCash(Price);
    ShowBalance();
}

void Car_selection_Control::ReadBalance() {
    GameManager& game = GameManager::Instance(Context());
    game.cash = ReadKey(Context().Settings(), keys::kCash);
    Bank_Acc = game.cash;
}

void Car_selection_Control::ShowBalance() {
    if (Text* cash = Cash.Get()) cash->text = FormatCash(GameManager::Instance(Context()).cash);
}

void Car_selection_Control::ShowCar(int car) {
    _ID = car;
    for (const Ref<SceneObject>& each : Cars) SetActiveIfSet(each, false);
    // Fewer scene objects than cars is tolerated: an index past the list shows no car.
    if (_ID < static_cast<int>(Cars.size())) SetActiveIfSet(Cars[static_cast<std::size_t>(_ID)], true);
}

// Browsing wraps round at both ends: past the last car comes car 0, and before car 0 comes the
// last.
void Car_selection_Control::Next_Car() { ShowCar(_ID >= kCarCount - 1 ? 0 : _ID + 1); }

void Car_selection_Control::Previous_Car() { ShowCar(_ID <= 0 ? kCarCount - 1 : _ID - 1); }

// A car that is not owned is ignored; otherwise the run's copy and the stored key change together.
void Car_selection_Control::Select() {
    if (!IsOwned(_ID)) return;
    GameManager::Instance(Context()).Car_Id = _ID;
    WriteKey(Context().Settings(), keys::kCarId, _ID);
}

// Buys the shown car and selects it in the same step. With 500 in cash and a price of 300, 200 is
// left; a balance equal to the price is enough. A car already owned is not charged again, and too
// little cash only raises the alert.
void Car_selection_Control::Buy() {
    GameManager& game = GameManager::Instance(Context());
    SettingsStore& store = Context().Settings();
    // The balance is read afresh because it is written back below, which would otherwise undo cash
    // added since the last frame.
    ReadBalance();
    Price = PriceOf(_ID);  // the shown car's own price, even when it changed earlier this frame
    if (!IsOwned(_ID)) {
        if (Bank_Acc < Price) {
            SetActiveIfSet(Coins_Alert, true);
        } else {
            WriteKey(store, keys::kCarOwned[static_cast<std::size_t>(_ID)], 1);
            OwnershipCopy(game, _ID) = 1;
            WriteKey(store, keys::kCarId, _ID);
            game.Car_Id = _ID;
            Bank_Acc -= Price;
        }
    }
    // Reached on every path; without a purchase it writes back the balance just read.
    game.cash = Bank_Acc;
    WriteKey(store, keys::kCash, Bank_Acc);
    ShowBalance();
}

void Car_selection_Control::reward() {
    if (SceneObject* orchestrator = ads.Get()) orchestrator->Send(kShowRewardedAd);
}

void Car_selection_Control::Next() { GetWorld().LoadScene(scenes::kGameplay); }

void Car_selection_Control::Back() { GetWorld().LoadScene(scenes::kMainMenu); }

void Car_selection_Control::reset_prefs() {
    SettingsStore& store = Context().Settings();
    WriteKey(store, keys::kCarOwned0, 1);
    for (int car = 1; car < kCarCount; ++car) WriteKey(store, keys::kCarOwned[static_cast<std::size_t>(car)], 0);
}

}  // namespace gf
