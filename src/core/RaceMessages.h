#pragma once

#include "core/AdMessages.h"       // the ad requests the race controller sends
#include "core/VehicleMessages.h"  // kOffSoundCar, sent to every car
#include "platform/messages/Message.h"

namespace gf {

/// Named messages of the race, handled by the race controller.
inline constexpr Message<> kEnableBarirrier{"Enable_Barirrier"};
inline constexpr Message<> kDisableBarirrier{"Disable_Barirrier"};
/// Tag of the race controller's object.
inline constexpr const char* kGameControllerTag = "GameController";

}  // namespace gf
