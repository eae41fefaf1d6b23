#pragma once

#include <memory>
#include <string>

#include "ads/AdPlacements.h"
#include "core/AdMessages.h"
#include "platform/ads/AdTypes.h"
#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/scene/Component.h"

namespace gf {

class AdNetworks;
class SceneObject;
class SocialFullScreenAd;

/// `ishtehaar`: the game's one ad orchestrator, on the object "ads" that survives scene loads.
/// It starts the three ad networks, shows and hides the banner, picks the full-screen ad by a
/// fixed fallback order (social interstitial, video service, banner-network interstitial after
/// a short wait panel, then the game's own cross-promotion panel), shows rewarded videos and
/// pays their reward into the stored cash, and switches the native ad panel.
///
/// A second orchestrator (its scene loaded again) removes its own object at once; the first
/// one does not repeat its start-up requests (see docs/ads.md).
class ishtehaar : public Component, public AdPlacements {
public:
    static constexpr int kRewardCash = 750;
    static constexpr int kCrossPromotionPanels = 5;
    static constexpr float kWaitBeforeInterstitial = 1.5f;
    static constexpr float kWaitAfterInterstitial = 0.5f;
    static constexpr float kCloseButtonDelay = 5.0f;

    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

    // Messages.
    void ShowBanner();
    void HideBanner();
    void showVideoAd();
    void ShowRewardedAd();
    void showNativeAd();
    void hideNativeAd();
    static constexpr auto kMessages =
        MessageTable(On<&ishtehaar::ShowBanner>(kShowBanner), On<&ishtehaar::HideBanner>(kHideBanner),
                     On<&ishtehaar::showVideoAd>(kShowVideoAd), On<&ishtehaar::ShowRewardedAd>(kShowRewardedAd),
                     On<&ishtehaar::showNativeAd>(kShowNativeAd), On<&ishtehaar::hideNativeAd>(kHideNativeAd));

    // Operations on-screen buttons may call.
    void ShowInterstitial();
    void ShowSocialInterstitial();
    void showBannerNetRewardVideo();
    void MyCampaign();
    void LoadInterstitial();
    void LoadRewardedVideo();
    void ShowBannerNetInt();
    void OnBannerNetIntWait();
    void OffBannerNetIntWait();
    void ShowCrossBtn();
    void rewarded_bonus();

    // Scene content.
    Ref<SceneObject> popUp_;
    Ref<SceneObject> nativeAd;
    Ref<SceneObject> MyAds;
    /// The video service's rewarded placement.
    std::string rewardedPlacement = "rewardedVideo";

    /// The banner's instance name.
    static constexpr const char* kBannerName = "defaultBanner";

private:
    /// The networks, or null when the deployment has none (advertising off).
    AdNetworks* Networks() const;
    void Record(const std::string& kind, const std::string& outcome) const;
    void HandleShowResult(ShowResult result);
    /// A new social interstitial or rewarded video, loading; `loadedFlag` goes true when it has.
    std::shared_ptr<SocialFullScreenAd> RequestSocialAd(bool rewarded, bool ishtehaar::*loadedFlag);
    void RegisterObservables();
    void StartNetworks();

    bool isFirstTimer = false;
    bool isSectimer = false;
    float timeLeft = kWaitBeforeInterstitial;
    float timeLeft2 = kWaitAfterInterstitial;
    std::shared_ptr<SocialFullScreenAd> interstitialAd;
    bool isLoaded = false;
    std::shared_ptr<SocialFullScreenAd> rewardedVideoAd;
    bool isSocialRVLoaded = false;
    bool isCampaignTimer = false;
    float CampaignTimerLeft = kCloseButtonDelay;
    Ref<SceneObject> TempObj;

    bool duplicate_ = false;
    std::string bannerState_ = "hidden";
    int panelShown_ = -1;
    int rewardsPaid_ = 0;
};

/// The run's one live orchestrator (what the game calls its instance reference).
struct AdOrchestratorInstance {
    Ref<ishtehaar> instanceRef;
};

}  // namespace gf
