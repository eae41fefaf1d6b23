#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ads/AdEventLog.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/OfflineAdSetup.h"
#include "platform/math/Random.h"

namespace gf {

class World;

/// What the three offline networks share: their configuration, the real-time clock the host
/// advances, the random source their fill decisions come from, the overlay they draw on and
/// the log of what they did. Main thread only.
struct OfflineAdRuntime {
    OfflineAdRuntime(World& world, OfflineAdSetup adSetup, std::uint32_t seed, AdEventLog& eventLog)
        : setup(std::move(adSetup)), random(seed), overlay(world), log(eventLog) {}

    void Record(const std::string& network, const std::string& kind, const std::string& outcome) {
        log.Add(now, network, kind, outcome);
    }
    /// The next full-screen ad to show for `network`: the house promotions in turn, as a video
    /// with a progress bar when `video`, else as an interstitial with a delayed close button.
    AdOverlay::FullScreen NextCreative(const std::string& network, bool video);

    OfflineAdSetup setup;
    double now = 0.0;
    Random random;
    AdOverlay overlay;
    AdEventLog& log;

private:
    std::size_t nextCreative_ = 0;
    /// The promotions' cover pictures, read once each.
    std::vector<TexturePtr> covers_;
};

}  // namespace gf
