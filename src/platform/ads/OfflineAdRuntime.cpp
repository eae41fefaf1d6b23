/*
 * Builds full-screen ads from the configured promotions and caches their cover pictures by
 * promotion index.
 */
#include "platform/ads/OfflineAdRuntime.h"

#include "platform/base/Log.h"
#include "platform/render/PamImage.h"

namespace gf {

AdOverlay::FullScreen OfflineAdRuntime::NextCreative(const std::string& network, bool video) {
    AdOverlay::FullScreen ad;
    ad.network = network;
    if (video) {
        ad.videoSeconds = setup.videoSeconds;
    } else {
        ad.closeAfter = setup.interstitialCloseSeconds;
    }
    // Returning here also keeps the modulo below from dividing by zero.
    if (setup.promotions.empty()) {
        ad.headline = video ? "Sponsored video" : "Advertisement";
        return ad;
    }
    // Three promotions give 0, 1, 2, 0; videos and interstitials advance the same counter.
    const std::size_t index = nextCreative_++ % setup.promotions.size();
    const HousePromotion& promotion = setup.promotions[index];
    ad.headline = promotion.title;
    ad.body = promotion.socialContext + "  -  " + promotion.callToAction;
    covers_.resize(setup.promotions.size());
    // A failed read leaves the slot empty, so that cover is read again on its next turn.
    if (!covers_[index] && !promotion.coverUrl.empty()) {
        std::string problem;
        covers_[index] = ReadPamImage(promotion.coverUrl, problem);
        if (!covers_[index]) LogWarningOnce("ad picture " + problem);
    }
    ad.picture = covers_[index];
    return ad;
}

}  // namespace gf
