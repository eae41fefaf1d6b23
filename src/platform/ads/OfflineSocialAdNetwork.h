#pragma once

#include <memory>
#include <vector>

#include "platform/ads/SocialAdNetwork.h"

namespace gf {

struct OfflineAdRuntime;
class OfflineSocialAd;

/// The social network without a network: interstitials and rewarded videos on the ad overlay,
/// native ads filled from the game's house promotions with their images read from files on a
/// thread of their own. Each load fills by the configured rate after the configured latency;
/// callbacks run on the main thread, from Pump.
class OfflineSocialAdNetwork : public SocialAdNetwork {
public:
    explicit OfflineSocialAdNetwork(OfflineAdRuntime& runtime) : runtime_(runtime) {}

    std::shared_ptr<SocialFullScreenAd> CreateInterstitial(const std::string& placementId) override;
    std::shared_ptr<SocialFullScreenAd> CreateRewardedVideo(const std::string& placementId) override;
    std::shared_ptr<SocialNativeAd> CreateNativeAd(const std::string& placementId) override;

    /// Once a frame: answers the loads that are due.
    void Pump();

private:
    OfflineAdRuntime& runtime_;
    std::vector<std::weak_ptr<OfflineSocialAd>> ads_;
};

}  // namespace gf
