#pragma once

#include "platform/messages/Message.h"

namespace gf {

// The weapon commands the dashboard sends to the player's car. The car's weapon controller
// handles all but "Reset_Weapons", which the player's lap tracker handles (it turns the weapon
// mount back to rest). Header-only, so race and combat code can include it without linking
// the vehicle library.

/// Selects the weapon with this index.
inline constexpr Message<int> kSwitchSelectiveWeapon{"Switch_Selective_Weapon"};
/// The fire button went down / up.
inline constexpr Message<> kFireButtonDown{"FireButton_Down"};
inline constexpr Message<> kFireButtonUp{"FireButton_Up"};
/// Automatic fire on.
inline constexpr Message<> kShootAuto{"ShootAuto"};
/// Fire only on the fire button.
inline constexpr Message<> kShootWill{"ShootWill"};
/// Automatic fire of an AI car's weapon on or off.
inline constexpr Message<bool> kAiShootMode{"Ai_ShootMode"};
/// The race is decided and its shots no longer count: weapons stop firing and aiming, and
/// hits no longer damage the car (sent by the headless runner while the last shots settle).
inline constexpr Message<> kCeaseFire{"Cease_Fire"};
/// Turns the weapon mount back to its resting rotation.
inline constexpr Message<> kResetWeapons{"Reset_Weapons"};

}  // namespace gf
