#pragma once

#include <string>

namespace gf {

/// Which ad formats the orchestrator uses and their placement ids, as data/ads.json gives them.
struct AdPlacements {
    bool useBanner = false;
    std::string banner_id;
    bool isSmartBanner = false;
    bool bannerOnTop = false;
    bool useInterstitial = false;
    std::string interstitial_id;
    bool useSocialInt = false;
    std::string socialIntPlacementID;
    bool useRewardedVideo = false;
    std::string rewardedvideo_id;
    bool testAds = false;
    bool useSocialRV = false;
    std::string socialRV_id;
};

}  // namespace gf
