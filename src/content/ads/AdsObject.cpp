/*
 * Turns the parsed ad configuration into a network service and the scene object that uses it.
 * InstallAds loads the configuration, registers the offline networks with the world, then builds
 * the object whose orchestrator component refers to the native, cross-promotion and wait panels.
 * If the load yields no configuration, it returns before touching the world.
 */
#include "content/ads/AdsObject.h"

#include "ads/Ishtehaar.h"
#include "content/ContentFile.h"
#include "content/ads/AdPanels.h"
#include "content/ads/AdsConfig.h"
#include "core/AdMessages.h"
#include "platform/ads/OfflineAdNetworks.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace gf {
namespace {

// Over every screen of the game, under the networks' own overlay.
constexpr int kAdsSortOrder = 500;

// An empty mark name must stay empty: joined to the folder it would become the folder's own path
// and no longer read as "none".
std::vector<HousePromotion> NativePromotions(const AdsConfig& config) {
    const std::filesystem::path folder = ContentDir() / "ads";
    std::vector<HousePromotion> promotions;
    for (const HouseAd& ad : config.promotions) {
        promotions.push_back(
            {ad.title, ad.socialContext, ad.callToAction, ad.link, (folder / ad.icon).string(),
             (folder / ad.cover).string(),
             config.adChoicesImage.empty() ? std::string() : (folder / config.adChoicesImage).string()});
    }
    return promotions;
}

void BuildAdsObject(World& world, const AdsConfig& config) {
    World::BuildGuard guard(world);
    SceneObject& root = world.CreateObject(kAdsObjectName);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 1.0f;
    canvas.sortOrder = kAdsSortOrder;
    auto& ads = root.AddComponent<ishtehaar>();
    // Assigns only the AdPlacements part of the configuration; the networks and promotions stay
    // behind.
    static_cast<AdPlacements&>(ads) = config;
    ads.rewardedPlacement = config.networks.rewardedPlacement;
    ads.nativeAd = Ref<SceneObject>(AddNativeAdPanel(world, root, config.nativePlacementID));
    ads.MyAds = Ref<SceneObject>(AddCrossPromotionPanels(world, root, config.promotions));
    ads.popUp_ = Ref<SceneObject>(AddAdWaitPanel(world, root));
}

}  // namespace

bool InstallAds(World& world) {
    const AdsConfigLoad load = LoadAdsConfig();
    if (!load.config) return false;
    // A copy, because the promotions added next carry full image paths while the panels are built
    // from the untouched configuration.
    OfflineAdSetup setup = load.config->networks;
    setup.promotions = NativePromotions(*load.config);
    world.AddService<AdNetworks>(std::make_unique<OfflineAdNetworks>(world, std::move(setup), world.Context().Seed()));
    BuildAdsObject(world, *load.config);
    return true;
}

}  // namespace gf
