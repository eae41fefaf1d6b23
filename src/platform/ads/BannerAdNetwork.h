#pragma once

#include <string>

#include "platform/ads/AdTypes.h"

namespace gf {

/// A mobile ads SDK for banners, interstitials and rewarded videos. Initialise must come
/// before banner and interstitial calls. Its events may arrive on a thread of the network's
/// own: a handler must touch no game state and may only ask this network for its next ad
/// (LoadInterstitial, LoadRewardedVideo), which is safe from any thread.
class BannerAdNetwork {
public:
    virtual ~BannerAdNetwork() = default;

    virtual void Initialize(const std::string& bannerId, const std::string& interstitialId) = 0;
    virtual void SetBannerHandler(AdEventHandler handler) = 0;
    virtual void SetInterstitialHandler(AdEventHandler handler) = 0;
    virtual void SetRewardedVideoHandler(AdEventHandler handler) = 0;

    /// Shows a banner addressed by `instanceName` (a second show of that name replaces it).
    virtual void ShowBanner(BannerSize size, BannerPosition position, float verticalMargin,
                            const std::string& instanceName) = 0;
    virtual void RemoveBanner(const std::string& instanceName) = 0;

    /// Safe from any thread.
    virtual void LoadInterstitial() = 0;
    /// Ready means a show will display an ad.
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    /// Safe from any thread.
    virtual void LoadRewardedVideo(const std::string& unitId) = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void SetTestMode(bool testMode) = 0;
};

}  // namespace gf
