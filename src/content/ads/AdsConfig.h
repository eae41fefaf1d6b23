#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdPlacements.h"
#include "platform/ads/OfflineAdSetup.h"

namespace gf {

/// One house promotion: a cross-promotion panel and a native ad of the offline networks.
struct HouseAd {
    std::string title;
    std::string socialContext;
    std::string callToAction;
    /// The store or web link its button opens (https or the store's scheme).
    std::string link;
    /// Image files in the ads/ folder of the content directory.
    std::string icon;
    std::string cover;
};

/// data/ads.json: the orchestrator's flags and ids, the networks' fill rates and latencies,
/// and the house promotions.
struct AdsConfig : AdPlacements {
    std::string nativePlacementID;
    /// The networks' information mark, in ads/ (none when empty).
    std::string adChoicesImage;
    OfflineAdSetup networks;
    std::vector<HouseAd> promotions;
};

/// The configuration, or none (advertising off) when the file has any problem; each problem
/// is "<file>:<line>: <what>" and is also logged.
struct AdsConfigLoad {
    std::optional<AdsConfig> config;
    std::vector<std::string> problems;
};

/// The cross-promotion panels need at least this many promotions.
inline constexpr std::size_t kMinPromotions = 5;
inline constexpr std::size_t kMaxPromotions = 12;

/// Parses ads.json text; `sourceName` names it in problems. Never throws.
AdsConfigLoad ParseAdsConfig(std::string_view text, const std::string& sourceName);
/// ads.json of the content directory.
AdsConfigLoad LoadAdsConfig();

}  // namespace gf
