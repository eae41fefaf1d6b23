#pragma once

#include <array>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class Button;
class Text;

/// The showroom of a pre-race scene, on the turntable's object: shows one of the four cars at a
/// time, tells whether it is owned, sells it for cash and selects it for the race.
///
/// Ownership, the selected car and the cash balance are stored keys ("CP_0".."CP_3", "Car_Id",
/// "cash") with copies in the GameManager. A car counts as owned when its key or its copy is 1,
/// so cars bought earlier in a run stay owned here after reset_prefs until the screen reopens.
/// The balance is read back from the store every frame, so a reward paid by another component
/// (a rewarded video) shows on the next frame.
///
/// Opening (OnStart): cash and the copies are loaded, "CP_0" is written 1 (car 0 is always
/// owned), and the selected car is shown. A stored "Car_Id" outside the showroom's cars is read
/// as car 0, so a corrupt store never points the showroom or the race at a car that is not
/// there.
///
/// Every frame: the turntable turns by Rotation_Factor degrees per second of game time; the
/// lock mark and price tag show for a car not owned, the continue control for the owned and
/// selected car; Select_ is interactable while the shown car is not the selected one; the back
/// key goes back to the main menu.
class Car_selection_Control : public Component {
public:
    static constexpr int kCarCount = 4;
    /// Cash price of each car, by car index.
    static constexpr std::array<int, kCarCount> kPrices{10000, 30000, 70000, 100000};

    // --- Scene content ------------------------------------------------------------
    int Rotation_Factor = 20;            ///< turntable speed, degrees per second
    int _ID = 0;                         ///< the shown car
    int Price = 0;                       ///< price of the shown car, refreshed every frame
    std::vector<Ref<SceneObject>> Cars;  ///< the showroom's cars, by car index
    Ref<Text> Amount;                    ///< shows Price
    Ref<Text> Cash;                      ///< shows the balance
    Ref<SceneObject> Lock;               ///< shown while the shown car is not owned
    Ref<SceneObject> Coins_Alert;        ///< not-enough-cash message
    Ref<SceneObject> next;               ///< continue control: the shown car is owned and selected
    Ref<SceneObject> Price_label;        ///< price tag, shown while the shown car is not owned
    Ref<Button> Select_;
    Ref<SceneObject> ads;  ///< the ad orchestrator's object, looked up by name while unknown

    void OnStart() override;
    void OnUpdate() override;

    // --- Commands bound to the screen's buttons ------------------------------------
    void Next_Car();
    void Previous_Car();
    /// Selects the shown car when it is owned.
    void Select();
    /// Buys the shown car when it is not owned and the balance covers its price; else shows
    /// Coins_Alert. A purchase also selects the car.
    void Buy();
    /// Asks the ad orchestrator for a rewarded video (it pays into the stored cash).
    void reward();
    /// Starts the race scene.
    void Next();
    /// Back to the main menu.
    void Back();
    /// Writes the stored ownership back to a fresh install's (car 0 only); the copies and the
    /// cash stay as they are.
    void reset_prefs();

    /// Car `car` is owned, by its key or its copy.
    bool IsOwned(int car) const;
    /// The price of `car`; 0 for an index outside the showroom.
    static int PriceOf(int car);

private:
    void ShowCar(int car);
    void RefreshLockStatus();
    void ReadBalance();
    void ShowBalance();

    int Bank_Acc = 0;
};

}  // namespace gf
