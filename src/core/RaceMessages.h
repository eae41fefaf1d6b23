#pragma once

#include "platform/messages/Message.h"
#include "core/VehicleMessages.h"  // kOffSoundCar, sent to every car

namespace gf {

/// Named messages of the race. The barrier pair is handled by the race controller; the ad
/// requests are what it sends to the object named "ads".
inline constexpr Message<> kEnableBarirrier{"Enable_Barirrier"};
inline constexpr Message<> kDisableBarirrier{"Disable_Barirrier"};
inline constexpr Message<> kShowNativeAd{"showNativeAd"};
inline constexpr Message<> kHideNativeAd{"hideNativeAd"};
inline constexpr Message<> kShowVideoAd{"showVideoAd"};

/// Name of the ad orchestrator's object, which survives scene loads.
inline constexpr const char* kAdsObjectName = "ads";
/// Tag of the race controller's object.
inline constexpr const char* kGameControllerTag = "GameController";

}  // namespace gf
