#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdLoadSlot.h"
#include "platform/ads/BannerAdNetwork.h"
#include "platform/ads/BannerEventThread.h"

namespace gf {

struct OfflineAdRuntime;

/// The banner network without a network: banners are strips on the ad overlay, interstitials
/// and rewarded videos fill by the configured rate after the configured latency. Its events
/// run on a thread of its own (BannerEventThread). Load requests made there are only queued;
/// all state changes happen on the main thread in Pump, after the previous frame's events
/// have been delivered.
class OfflineBannerAdNetwork : public BannerAdNetwork {
public:
    explicit OfflineBannerAdNetwork(OfflineAdRuntime& runtime) : runtime_(runtime) {}

    void Initialize(const std::string& bannerId, const std::string& interstitialId) override;
    void SetBannerHandler(AdEventHandler handler) override;
    void SetInterstitialHandler(AdEventHandler handler) override;
    void SetRewardedVideoHandler(AdEventHandler handler) override;
    void ShowBanner(BannerSize size, BannerPosition position, float verticalMargin,
                    const std::string& instanceName) override;
    void RemoveBanner(const std::string& instanceName) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_.Ready(); }
    void ShowInterstitial() override;
    void LoadRewardedVideo(const std::string& unitId) override;
    bool IsRewardedVideoReady() const override { return rewardedVideo_.Ready(); }
    void ShowRewardedVideo() override;
    void SetTestMode(bool testMode) override { testMode_ = testMode; }

    /// Main thread, once a frame: waits for the handlers of earlier events, then starts the
    /// requested loads and answers those that are due.
    void Pump();

    bool Initialized() const { return initialized_; }
    bool TestMode() const { return testMode_; }

private:
    enum class Kind { Interstitial, RewardedVideo };
    enum class Channel { Banner, Interstitial, RewardedVideo };

    void Post(Channel channel, const std::string& event, const std::string& message);
    void StartLoad(Kind kind);

    OfflineAdRuntime& runtime_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string bannerId_;
    AdEventHandler bannerHandler_;
    AdEventHandler interstitialHandler_;
    AdEventHandler rewardedHandler_;
    AdLoadSlot interstitial_;
    AdLoadSlot rewardedVideo_;

    // Filled from any thread, taken on the main thread.
    std::mutex requestsMutex_;
    std::vector<Kind> requests_;
    // Declared last: its thread stops before anything it might still reach goes.
    BannerEventThread events_;
};

}  // namespace gf
