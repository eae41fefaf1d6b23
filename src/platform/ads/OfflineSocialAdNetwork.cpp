/*
 * Hands out ads that belong to the caller and keeps only weak references to them. Interstitials,
 * videos and native ads share one list, which Pump walks to answer their loads, so dropping the
 * last outside reference also ends an ad's pumping.
 */
#include "platform/ads/OfflineSocialAdNetwork.h"

#include <algorithm>

#include "platform/ads/OfflineNativeAd.h"
#include "platform/ads/OfflineSocialFullScreenAd.h"

namespace gf {

std::shared_ptr<SocialFullScreenAd> OfflineSocialAdNetwork::CreateInterstitial(const std::string& /*placementId*/) {
    auto ad = std::make_shared<OfflineSocialFullScreenAd>(runtime_, false);
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<SocialFullScreenAd> OfflineSocialAdNetwork::CreateRewardedVideo(const std::string& /*placementId*/) {
    auto ad = std::make_shared<OfflineSocialFullScreenAd>(runtime_, true);
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<SocialNativeAd> OfflineSocialAdNetwork::CreateNativeAd(const std::string& /*placementId*/) {
    auto ad = std::make_shared<OfflineNativeAd>(runtime_);
    ads_.push_back(ad);
    return ad;
}

void OfflineSocialAdNetwork::Pump() {
    std::erase_if(ads_, [](const std::weak_ptr<OfflineSocialAd>& ad) { return ad.expired(); });
    // A callback may create ads; those wait for the next frame.
    const std::vector<std::weak_ptr<OfflineSocialAd>> ads = ads_;
    for (const auto& weak : ads) {
        // The locked pointer keeps the ad alive through its own Pump, even if a callback drops the
        // caller's last reference.
        if (const auto ad = weak.lock()) ad->Pump();
    }
}

}  // namespace gf
