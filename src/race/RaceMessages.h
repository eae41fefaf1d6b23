#pragma once

#include "platform/messages/Message.h"

namespace gf {

/// Named messages of the race. The barrier pair is handled by the race controller; the others
/// are the ones it sends: the car-sound switch to every car, and the ad requests to the object
/// named "ads".
inline constexpr Message<> kEnableBarirrier{"Enable_Barirrier"};
inline constexpr Message<> kDisableBarirrier{"Disable_Barirrier"};
inline constexpr Message<> kOffSoundCar{"OffSoundCar"};
inline constexpr Message<> kShowNativeAd{"showNativeAd"};
inline constexpr Message<> kHideNativeAd{"hideNativeAd"};
inline constexpr Message<> kShowVideoAd{"showVideoAd"};

/// Name of the ad orchestrator's object, which survives scene loads.
inline constexpr const char* kAdsObjectName = "ads";
/// Tag of the race controller's object.
inline constexpr const char* kGameControllerTag = "GameController";

}  // namespace gf
