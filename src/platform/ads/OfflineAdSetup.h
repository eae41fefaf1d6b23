#pragma once

#include <string>
#include <vector>

namespace gf {

/// How one offline network answers: the share of requests it fills and how long it takes.
struct OfflineFill {
    double fillRate = 1.0;        ///< 0..1
    double latencySeconds = 1.0;  ///< real time from request to loaded (or failed)
};

/// One of the game's own promotions, served by the offline social network as its native ads
/// and by the offline banner network as its banner caption. Image URLs are file paths.
struct HousePromotion {
    std::string title;
    std::string socialContext;
    std::string callToAction;
    std::string link;
    std::string iconUrl;
    std::string coverUrl;
    std::string adChoicesUrl;
};

/// Everything the offline networks are configured with.
struct OfflineAdSetup {
    OfflineFill banner;
    OfflineFill video;
    OfflineFill social;
    /// Seconds before an interstitial's close button shows, and a rewarded video's length.
    double interstitialCloseSeconds = 3.0;
    double videoSeconds = 6.0;
    /// The video service's placements: the default one (interstitials) and the rewarded one.
    std::string videoPlacement = "video";
    std::string rewardedPlacement = "rewardedVideo";
    std::vector<HousePromotion> promotions;
};

}  // namespace gf
