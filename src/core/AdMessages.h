#pragma once

#include "platform/messages/Message.h"

namespace gf {

/// Name of the ad orchestrator's object, which survives scene loads. Screens and the race
/// look it up by this name and skip their requests while there is none.
inline constexpr const char* kAdsObjectName = "ads";

/// The requests the game sends to the "ads" object.
inline constexpr Message<> kShowBanner{"ShowBanner"};
inline constexpr Message<> kHideBanner{"HideBanner"};
inline constexpr Message<> kShowNativeAd{"showNativeAd"};
inline constexpr Message<> kHideNativeAd{"hideNativeAd"};
inline constexpr Message<> kShowVideoAd{"showVideoAd"};
inline constexpr Message<> kShowRewardedAd{"ShowRewardedAd"};

}  // namespace gf
