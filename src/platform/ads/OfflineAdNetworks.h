#pragma once

#include <cstdint>
#include <memory>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/OfflineAdRuntime.h"
#include "platform/ads/OfflineBannerAdNetwork.h"
#include "platform/ads/OfflineSocialAdNetwork.h"
#include "platform/ads/OfflineVideoAdService.h"

namespace gf {

/// The built-in networks: each behaves like its real SDK (latency, fill rate, events, what a
/// player sees) with no network at all. Their fill decisions come from a random stream of
/// their own seeded from the run's seed, so a seed reproduces every ad decision and ads never
/// shift the draws a race makes.
class OfflineAdNetworks : public AdNetworks {
public:
    OfflineAdNetworks(World& world, OfflineAdSetup setup, std::uint32_t runSeed);

    BannerAdNetwork& Banner() override { return banner_; }
    VideoAdService& Video() override { return video_; }
    SocialAdNetwork& Social() override { return social_; }

    /// Advances the networks' clock to the world's real time and answers what is due.
    void BeginFrame(World& world) override;

    const OfflineBannerAdNetwork& BannerNetwork() const { return banner_; }
    AdOverlay& Overlay() { return runtime_.overlay; }

private:
    OfflineAdRuntime runtime_;
    OfflineVideoAdService video_;
    OfflineSocialAdNetwork social_;
    // Last: its event thread stops first.
    OfflineBannerAdNetwork banner_;
};

}  // namespace gf
