/*
 * Serves banners, interstitials and rewarded videos from the shared runtime and reports on them
 * through handlers that run on the event thread. A load is first queued, then Pump moves it into
 * the slot of its kind and later posts the slot's answer as a loaded or failed event. A show takes
 * the loaded ad out of its slot and puts a creative on the overlay, whose closing posts the last
 * events. Banners skip the slots and appear at once, but like interstitial loads they are refused
 * until Initialize has run.
 */
#include "platform/ads/OfflineBannerAdNetwork.h"

#include "platform/ads/OfflineAdRuntime.h"

namespace gf {
namespace {
constexpr const char* kNetwork = "banner";

const char* KindName(bool interstitial) { return interstitial ? "interstitial" : "rewardedVideo"; }
}  // namespace

void OfflineBannerAdNetwork::Initialize(const std::string& bannerId, const std::string& /*interstitialId*/) {
    initialized_ = true;
    bannerId_ = bannerId;
    runtime_.Record(kNetwork, "sdk", "initialised");
}

void OfflineBannerAdNetwork::SetBannerHandler(AdEventHandler handler) { bannerHandler_ = std::move(handler); }
void OfflineBannerAdNetwork::SetInterstitialHandler(AdEventHandler handler) {
    interstitialHandler_ = std::move(handler);
}
void OfflineBannerAdNetwork::SetRewardedVideoHandler(AdEventHandler handler) { rewardedHandler_ = std::move(handler); }

void OfflineBannerAdNetwork::Post(Channel channel, const std::string& event, const std::string& message) {
    const AdEventHandler& handler = channel == Channel::Banner         ? bannerHandler_
                                    : channel == Channel::Interstitial ? interstitialHandler_
                                                                       : rewardedHandler_;
    // Without a handler the event is dropped, not kept for one set later.
    if (!handler) return;
    // The call holds its own copies, so replacing the handler on the main thread neither disturbs
    // nor redirects an event already queued.
    events_.Post([handler, event, message] { handler(event, message); });
}

void OfflineBannerAdNetwork::ShowBanner(BannerSize size, BannerPosition position, float verticalMargin,
                                        const std::string& instanceName) {
    // A refusal is only logged; the banner handler hears nothing.
    if (!initialized_) {
        runtime_.Record(kNetwork, "banner", "refused: not initialised");
        return;
    }
    const auto& promotions = runtime_.setup.promotions;
    // Banners use the first promotion every time and leave the turn counter of the full-screen ads
    // alone.
    const std::string caption = promotions.empty() ? std::string("Advertisement")
                                                   : promotions.front().title + " - " + promotions.front().callToAction;
    runtime_.overlay.ShowBanner(instanceName, size, position, verticalMargin, (testMode_ ? "Test ad: " : "") + caption);
    runtime_.Record(kNetwork, "banner",
                    std::string("shown ") + instanceName + (size == BannerSize::Adaptive ? " adaptive" : " standard") +
                        (position == BannerPosition::TopCenter ? " top" : " bottom"));
    Post(Channel::Banner, "onAdLoaded", instanceName);
}

void OfflineBannerAdNetwork::RemoveBanner(const std::string& instanceName) {
    const bool removed = runtime_.overlay.RemoveBanner(instanceName);
    runtime_.Record(kNetwork, "banner", (removed ? "removed " : "none to remove: ") + instanceName);
}

// Only queues the request, because this may run on the event thread while the slots, the random
// stream and the log belong to the main thread.
void OfflineBannerAdNetwork::LoadInterstitial() {
    std::lock_guard lock(requestsMutex_);
    requests_.push_back(Kind::Interstitial);
}

void OfflineBannerAdNetwork::LoadRewardedVideo(const std::string& /*unitId*/) {
    std::lock_guard lock(requestsMutex_);
    requests_.push_back(Kind::RewardedVideo);
}

void OfflineBannerAdNetwork::StartLoad(Kind kind) {
    const bool interstitial = kind == Kind::Interstitial;
    // Rewarded videos load without Initialize; only interstitials are held to it.
    if (interstitial && !initialized_) {
        runtime_.Record(kNetwork, "interstitial", "refused: not initialised");
        return;
    }
    AdLoadSlot& slot = interstitial ? interstitial_ : rewardedVideo_;
    const OfflineFill& fill = runtime_.setup.banner;
    // Not started means this kind is already loading or loaded, so asking twice does not queue a
    // second ad.
    const bool started = slot.Request(runtime_.now, fill.latencySeconds, fill.fillRate, runtime_.random);
    runtime_.Record(kNetwork, KindName(interstitial), started ? "requested" : "already loading or loaded");
}

void OfflineBannerAdNetwork::Pump() {
    // Must come before the swap, so that a load requested by an onAdClosed handler joins this
    // frame's batch whatever the thread timing. It must also stay outside the lock below: a
    // handler blocked on requestsMutex_ would never finish, and this wait would never end.
    events_.WaitIdle();
    std::vector<Kind> requests;
    {
        std::lock_guard lock(requestsMutex_);
        requests.swap(requests_);
    }
    for (const Kind kind : requests) StartLoad(kind);
    // The fixed order, interstitial before rewarded video, keeps log entries and events in the
    // same sequence when both fall due in one frame.
    for (const bool interstitial : {true, false}) {
        bool filled = false;
        if (!(interstitial ? interstitial_ : rewardedVideo_).Answer(runtime_.now, filled)) continue;
        runtime_.Record(kNetwork, KindName(interstitial), filled ? "loaded" : "failed: no fill");
        Post(interstitial ? Channel::Interstitial : Channel::RewardedVideo, filled ? "onAdLoaded" : "onAdFailedToLoad",
             filled ? "" : "no fill");
    }
}

void OfflineBannerAdNetwork::ShowInterstitial() {
    // A full-screen ad already showing counts as not ready too. The check comes before Take, so a
    // refused show leaves the loaded ad in its slot for another try.
    if (!interstitial_.Ready() || runtime_.overlay.FullScreenShowing()) {
        runtime_.Record(kNetwork, "interstitial", "show failed: not ready");
        return;
    }
    interstitial_.Take();
    AdOverlay::FullScreen ad = runtime_.NextCreative(testMode_ ? "Banner network (test ad)" : "Banner network", false);
    ad.onClosed = [this](ShowResult) {
        runtime_.Record(kNetwork, "interstitial", "closed");
        Post(Channel::Interstitial, "onAdClosed", "");
    };
    runtime_.overlay.ShowFullScreen(std::move(ad));
    runtime_.Record(kNetwork, "interstitial", "shown");
    Post(Channel::Interstitial, "onAdOpened", "");
}

// Follows the same steps as ShowInterstitial, but the way the video ends decides which events go
// out.
void OfflineBannerAdNetwork::ShowRewardedVideo() {
    if (!rewardedVideo_.Ready() || runtime_.overlay.FullScreenShowing()) {
        runtime_.Record(kNetwork, "rewardedVideo", "show failed: not ready");
        return;
    }
    rewardedVideo_.Take();
    AdOverlay::FullScreen ad = runtime_.NextCreative(testMode_ ? "Banner network (test ad)" : "Banner network", true);
    ad.onClosed = [this](ShowResult result) {
        const bool finished = result == ShowResult::Finished;
        runtime_.Record(kNetwork, "rewardedVideo", finished ? "rewarded" : "skipped");
        // Posted ahead of onAdClosed, and the event queue keeps that order, so a handler knows of
        // the reward before it hears of the close. A video closed early posts onAdClosed alone.
        if (finished) Post(Channel::RewardedVideo, "onRewarded", "");
        Post(Channel::RewardedVideo, "onAdClosed", "");
    };
    runtime_.overlay.ShowFullScreen(std::move(ad));
    runtime_.Record(kNetwork, "rewardedVideo", "shown");
    Post(Channel::RewardedVideo, "onAdOpened", "");
}

}  // namespace gf
