#pragma once

namespace gf {

class Car_selection_Control;
class SceneObject;
class World;

/// Object paths of the showroom screen (for tests, scripted taps and screenshots).
namespace showroom_ui {
inline constexpr const char* kCanvas = "Showroom";
inline constexpr const char* kBack = "Showroom/Back";
inline constexpr const char* kCash = "Showroom/Balance/Cash";
inline constexpr const char* kReward = "Showroom/Reward";
inline constexpr const char* kPrevious = "Showroom/Previous";
inline constexpr const char* kNext = "Showroom/Next";
inline constexpr const char* kCarName = "Showroom/CarName";
inline constexpr const char* kLock = "Showroom/NamePlate/Lock";
inline constexpr const char* kPriceTag = "Showroom/PriceTag";
inline constexpr const char* kAmount = "Showroom/PriceTag/Amount";
inline constexpr const char* kBuy = "Showroom/PriceTag/Buy";
inline constexpr const char* kOwned = "Showroom/Owned";
inline constexpr const char* kOwnedMark = "Showroom/Owned/Mark";
inline constexpr const char* kSelect = "Showroom/Owned/Select";
inline constexpr const char* kContinue = "Showroom/Continue";
inline constexpr const char* kAlert = "Showroom/NotEnoughCash";
inline constexpr const char* kAlertOk = "Showroom/NotEnoughCash/Panel/Ok";
}  // namespace showroom_ui

/// Builds the showroom's screen over the stage and hands its widgets to `showroom`: the cash
/// balance and the rewarded-video button in the top-right corner, back in the top-left, arrows
/// at the left and right edges, the shown car's name, its price tag with the buy button or
/// its owned mark with the select button along the bottom, the lock mark on the name plate, the
/// continue button in the bottom-right corner and the not-enough-cash alert. Returns the
/// screen's canvas; the continue button's way on is the caller's to bind.
SceneObject& BuildShowroomScreen(World& world, Car_selection_Control& showroom);

}  // namespace gf
