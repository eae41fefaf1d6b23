#pragma once

#include "platform/ads/AdEventLog.h"
#include "platform/ads/BannerAdNetwork.h"
#include "platform/ads/SocialAdNetwork.h"
#include "platform/ads/VideoAdService.h"
#include "platform/scene/WorldService.h"

namespace gf {

/// The three ad networks a deployment has, as a world service: added under this interface
/// (world.AddService<AdNetworks>(...)) and found with world.GetService<AdNetworks>(). The game
/// sees only the interfaces, whichever implementation is behind them.
class AdNetworks : public WorldService {
public:
    virtual BannerAdNetwork& Banner() = 0;
    virtual VideoAdService& Video() = 0;
    virtual SocialAdNetwork& Social() = 0;
    /// Every ad request and event of the run, for the trace and tests.
    AdEventLog& Log() { return log_; }
    const AdEventLog& Log() const { return log_; }

private:
    AdEventLog log_;
};

}  // namespace gf
