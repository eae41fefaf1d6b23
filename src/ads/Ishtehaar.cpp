/*
 * Requests ads at start-up, then shows them when messages or buttons ask, and keeps one
 * orchestrator per run. Callbacks of the social ads set loaded flags, which the show methods test
 * and clear. No wait blocks: a method sets a flag and a remaining time, and OnUpdate counts down
 * and takes the next step, from wait panel to interstitial to hiding the panel, or from promotion
 * panel to close button. Without an AdNetworks service the network calls do nothing, but
 * MyCampaign and rewarded_bonus still work.
 */
#include "ads/Ishtehaar.h"

#include "core/Cash.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/AdNetworks.h"
#include "platform/base/Log.h"
#include "platform/observe/Observables.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr const char* kHouse = "house";
// The timers end once less than a frame's rounding is left.
constexpr float kTimerDone = 0.02f;

void SetActiveIfSet(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

AdNetworks* ishtehaar::Networks() const { return GetWorld().GetService<AdNetworks>(); }

// Adds the orchestrator's own events to the networks' shared log, stamped with real time; without
// networks the entry is dropped.
void ishtehaar::Record(const std::string& kind, const std::string& outcome) const {
    if (AdNetworks* networks = Networks()) {
        networks->Log().Add(GetWorld().GetTime().RealTime(), kHouse, kind, outcome);
    }
}

void ishtehaar::OnCreated() {
    AdOrchestratorInstance& instance = Context().Record<AdOrchestratorInstance>();
    if (instance.instanceRef && instance.instanceRef.Get() != this) {
        // The scene holding "ads" was loaded again: the first orchestrator stays, alone.
        duplicate_ = true;
        // Returning here keeps the duplicate from taking over the instance reference, registering
        // observables or starting the networks a second time.
        GetWorld().Destroy(Object());
        return;
    }
    instance.instanceRef = Ref<ishtehaar>(*this);
    GetWorld().KeepAcrossLoads(Object());
    RegisterObservables();
    StartNetworks();
}

// Each network feature is requested only if its placement flag is set. The handlers capture the
// network pointer and a copy of the id instead of `this`, so they touch no orchestrator state from
// the network's thread.
void ishtehaar::StartNetworks() {
    AdNetworks* networks = Networks();
    if (!networks) return;
    BannerAdNetwork& ad = networks->Banner();
    if (useBanner || useInterstitial) {
        ad.Initialize(banner_id, interstitial_id);
        if (useBanner) {
            ad.SetBannerHandler([](const std::string& event, const std::string& message) {
                LogDebug("banner event " + event + " " + message);
            });
            ShowBanner();
        }
    }
    // The banner network calls these on a thread of its own: they only ask it for the next ad.
    if (useInterstitial) {
        ad.LoadInterstitial();
        ad.SetInterstitialHandler([network = &ad](const std::string& event, const std::string&) {
            if (event == "onAdClosed") network->LoadInterstitial();
        });
    }
    if (useRewardedVideo) {
        ad.LoadRewardedVideo(rewardedvideo_id);
        ad.SetRewardedVideoHandler(
            [network = &ad, id = rewardedvideo_id](const std::string& event, const std::string&) {
                if (event == "onRewarded") network->LoadRewardedVideo(id);
            });
    }
    ad.SetTestMode(testAds);
    if (useSocialInt) LoadInterstitial();
    if (useSocialRV) LoadRewardedVideo();
}

// The lambdas read the members when asked, so observers see current values; ads/crossPromotion
// reads -1 until a panel has been shown.
void ishtehaar::RegisterObservables() {
    Observables* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    observables->Register(*this, "ads/banner", [this] { return ObservedValue(bannerState_); });
    observables->Register(*this, "ads/crossPromotion", [this] { return ObservedValue(panelShown_); });
    observables->Register(*this, "ads/rewardsPaid", [this] { return ObservedValue(rewardsPaid_); });
}

// Counts in unscaled time, so a slowed or paused game clock does not stretch the waits. Each timer
// is tested before the frame is subtracted: at 60 updates a second, 1.5 s has fallen to about
// 0.017 after 89 updates, which is below kTimerDone, so the 90th fires.
void ishtehaar::OnUpdate() {
    if (duplicate_) return;
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    if (isFirstTimer) {
        if (timeLeft < kTimerDone) {
            isFirstTimer = false;
            // This sets isSectimer, so the block below already takes this frame off the second
            // wait.
            ShowBannerNetInt();
        }
        timeLeft -= dt;
    }
    if (isSectimer) {
        if (timeLeft2 < kTimerDone) OffBannerNetIntWait();
        timeLeft2 -= dt;
    }
    if (isCampaignTimer) {
        if (CampaignTimerLeft < kTimerDone) {
            isCampaignTimer = false;
            ShowCrossBtn();
        }
        CampaignTimerLeft -= dt;
    }
}

void ishtehaar::OnDestroyed() {
    if (interstitialAd) interstitialAd->Dispose();
}

void ishtehaar::ShowBanner() {
    AdNetworks* networks = Networks();
    if (!networks) return;
    const BannerSize size = isSmartBanner ? BannerSize::Adaptive : BannerSize::Standard;
    const BannerPosition position = bannerOnTop ? BannerPosition::TopCenter : BannerPosition::BottomCenter;
    networks->Banner().ShowBanner(size, position, 0.0f, kBannerName);
    bannerState_ =
        std::string("shown ") + (isSmartBanner ? "adaptive" : "standard") + (bannerOnTop ? " top" : " bottom");
}

void ishtehaar::HideBanner() {
    AdNetworks* networks = Networks();
    if (!networks) return;
    networks->Banner().RemoveBanner(kBannerName);
    bannerState_ = "hidden";
}

// Returns null only when there are no networks. `loadedFlag` is a pointer to member, which lets
// one function serve both ad kinds, each with its own flag.
std::shared_ptr<SocialFullScreenAd> ishtehaar::RequestSocialAd(bool rewarded, bool ishtehaar::*loadedFlag) {
    AdNetworks* networks = Networks();
    if (!networks) return nullptr;
    SocialAdNetwork& social = networks->Social();
    std::shared_ptr<SocialFullScreenAd> ad =
        rewarded ? social.CreateRewardedVideo(socialRV_id) : social.CreateInterstitial(socialIntPlacementID);
    ad->RegisterWith(Object());
    const std::string what = rewarded ? "social rewarded video " : "social interstitial ";
    SocialAdCallbacks callbacks;
    // Holds a Ref, not `this`, so an ad that finishes loading after the orchestrator is gone
    // changes nothing.
    callbacks.loaded = [self = Ref<ishtehaar>(*this), loadedFlag] {
        if (ishtehaar* orchestrator = self.Get()) orchestrator->*loadedFlag = true;
    };
    callbacks.failed = [what](const std::string& error) { LogDebug(what + "failed: " + error); };
    callbacks.impression = [what] { LogDebug(what + "impression"); };
    callbacks.clicked = [what] { LogDebug(what + "clicked"); };
    // The callbacks go in before Load, so a quick answer is not missed.
    ad->SetCallbacks(std::move(callbacks));
    ad->Load();
    return ad;
}

// A null result, from missing networks, leaves the previous ad in place.
void ishtehaar::LoadInterstitial() {
    if (auto ad = RequestSocialAd(false, &ishtehaar::isLoaded)) interstitialAd = std::move(ad);
}

void ishtehaar::LoadRewardedVideo() {
    if (auto ad = RequestSocialAd(true, &ishtehaar::isSocialRVLoaded)) rewardedVideoAd = std::move(ad);
}

// The first available source wins, and without networks not even the promotion panel opens.
// Whichever branch ran, a new social interstitial is requested at the end for a later call.
void ishtehaar::showVideoAd() {
    AdNetworks* networks = Networks();
    if (!networks) return;
    if (useSocialInt && isLoaded) {
        interstitialAd->Show();
        // Cleared before LoadInterstitial below, so that the flag can only turn true again for the
        // new ad.
        isLoaded = false;
    } else if (networks->Video().IsReady()) {
        networks->Video().Show();
    } else if (useInterstitial && networks->Banner().IsInterstitialReady()) {
        OnBannerNetIntWait();
    } else {
        MyCampaign();
    }
    LoadInterstitial();
}

void ishtehaar::ShowInterstitial() {
    AdNetworks* networks = Networks();
    if (networks && networks->Banner().IsInterstitialReady()) OnBannerNetIntWait();
}

void ishtehaar::ShowSocialInterstitial() {
    if (isLoaded && interstitialAd) {
        interstitialAd->Show();
        isLoaded = false;
    }
    LoadInterstitial();
}

// First step of the banner network's interstitial: the panel goes up now, and OnUpdate calls
// ShowBannerNetInt once timeLeft runs out.
void ishtehaar::OnBannerNetIntWait() {
    SetActiveIfSet(popUp_.Get(), true);
    isFirstTimer = true;
    timeLeft = kWaitBeforeInterstitial;
    Record("waitPanel", "shown");
}

void ishtehaar::ShowBannerNetInt() {
    if (AdNetworks* networks = Networks()) networks->Banner().ShowInterstitial();
    isSectimer = true;
    timeLeft2 = kWaitAfterInterstitial;
}

// Clears both timers, so a call during the first wait also cancels the interstitial that was about
// to show.
void ishtehaar::OffBannerNetIntWait() {
    isFirstTimer = false;
    isSectimer = false;
    SetActiveIfSet(popUp_.Get(), false);
    Record("waitPanel", "hidden");
}

// Shows one child of MyAds per call and stores the index of the next, so the cycle carries on from
// the settings store.
void ishtehaar::MyCampaign() {
    SceneObject* root = MyAds.Get();
    if (!root) return;
    const Transform& panels = root->GetTransform();
    // Hides every panel first, so the one from the previous call does not stay up beside the new
    // one.
    for (const Transform* child : panels.Children()) child->Object().SetActive(false);
    root->SetActive(true);
    const int i = ReadKey(Context().Settings(), keys::kPromoType);
    // A stored index outside the panels (a damaged store) starts the cycle again.
    const int shown = i >= 0 && static_cast<std::size_t>(i) < panels.ChildCount() ? i : 0;
    if (panels.ChildCount() == 0) return;
    SceneObject& panel = panels.Child(static_cast<std::size_t>(shown)).Object();
    TempObj = Ref<SceneObject>(panel);
    panel.SetActive(true);
    // Index 2 stores 3, and 4 stores 0 because 4 + 1 reaches kCrossPromotionPanels. With only
    // three children, a stored 3 fails the range check above and panel 0 is shown.
    WriteKey(Context().Settings(), keys::kPromoType, shown + 1 >= kCrossPromotionPanels ? 0 : shown + 1);
    isCampaignTimer = true;
    // Opening another panel within the delay restarts it, and TempObj then points at the new
    // panel.
    CampaignTimerLeft = kCloseButtonDelay;
    panelShown_ = shown;
    Record("crossPromotion", "panel " + std::to_string(shown) + " shown");
}

// The close button is the first child of the panel's first child. The panel may have gone during
// the delay, so each level is checked before use.
void ishtehaar::ShowCrossBtn() {
    SceneObject* panel = TempObj.Get();
    if (!panel || panel->GetTransform().ChildCount() == 0) return;
    const Transform& frame = panel->GetTransform().Child(0);
    if (frame.ChildCount() == 0) return;
    frame.Child(0).Object().SetActive(true);
    Record("crossPromotion", "close button shown");
}

void ishtehaar::ShowRewardedAd() {
    AdNetworks* networks = Networks();
    if (!networks) return;
    if (isSocialRVLoaded && rewardedVideoAd) {
        rewardedVideoAd->Show();
        rewarded_bonus();
        isSocialRVLoaded = false;
    } else if (networks->Video().IsReady(rewardedPlacement)) {
        // The result arrives later through a Ref, so nothing is paid if the orchestrator no longer
        // exists by then.
        networks->Video().Show(rewardedPlacement, [self = Ref<ishtehaar>(*this)](ShowResult result) {
            if (ishtehaar* orchestrator = self.Get()) orchestrator->HandleShowResult(result);
        });
    } else {
        Record("rewardedVideo", "none available");
    }
}

// Only Finished pays; other results are just logged by name.
void ishtehaar::HandleShowResult(ShowResult result) {
    if (result == ShowResult::Finished) {
        rewarded_bonus();
    } else {
        Record("rewardedVideo", std::string(ShowResultName(result)) + ": nothing paid");
    }
}

void ishtehaar::showBannerNetRewardVideo() {
    AdNetworks* networks = Networks();
    if (networks && networks->Banner().IsRewardedVideoReady()) networks->Banner().ShowRewardedVideo();
}

void ishtehaar::rewarded_bonus() {
    // The value AddCash returns also goes into GameManager, keeping the running game's cash in
    // step with the stored cash.
    GameManager::Instance(Context()).cash = AddCash(Context().Settings(), kRewardCash);
    ++rewardsPaid_;
    Record("reward", "paid " + std::to_string(kRewardCash));
}

// Goes through MyCampaign, so with panels present it also advances the stored index and restarts
// the close-button delay.
void ishtehaar::showNativeAd() {
    MyCampaign();
    SetActiveIfSet(nativeAd.Get(), true);
}

void ishtehaar::hideNativeAd() { SetActiveIfSet(nativeAd.Get(), false); }

}  // namespace gf
