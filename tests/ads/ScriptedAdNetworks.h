/*
 * Stands in for the ad networks so that a test plays their side by hand. The code under test
 * reaches the banner, video and social parts through the interfaces that ScriptedAdNetworks
 * returns, while the test reads and sets the same objects through their public members. Handlers
 * and callbacks are stored on arrival and run when the test calls them or uses FinishLoad. Images
 * work by polling instead: FinishImage calls nobody, and the caller has to ask Done.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/render/Texture.h"

namespace gf::test {

/// Networks whose every answer the test decides: what is ready, when an ad loads, how a
/// video ends. Each keeps the calls it received, in order.
class ScriptedBanner : public BannerAdNetwork {
public:
    void Initialize(const std::string& bannerId, const std::string& interstitialId) override {
        calls.push_back("Initialize " + bannerId + " " + interstitialId);
    }
    // Replaces the handler set before. No method here calls it, so a test raises an event by
    // calling the stored member.
    void SetBannerHandler(AdEventHandler handler) override { bannerHandler = std::move(handler); }
    void SetInterstitialHandler(AdEventHandler handler) override { interstitialHandler = std::move(handler); }
    void SetRewardedVideoHandler(AdEventHandler handler) override { rewardedHandler = std::move(handler); }
    void ShowBanner(BannerSize size, BannerPosition position, float margin, const std::string& name) override {
        // The margin loses its fraction and any position but TopCenter reads as bottom: an
        // adaptive banner at the top with margin 12.7 and the name menu is kept as "ShowBanner
        // adaptive top 12 menu".
        std::string call = "ShowBanner ";
        call += size == BannerSize::Adaptive ? "adaptive" : "standard";
        call += position == BannerPosition::TopCenter ? " top " : " bottom ";
        call += std::to_string(static_cast<int>(margin));
        call += " " + name;
        calls.push_back(std::move(call));
    }
    void RemoveBanner(const std::string& name) override { calls.push_back("RemoveBanner " + name); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    // Neither loading nor showing changes this flag, so a test sets it when an ad should be there
    // and clears it itself once the ad should be gone.
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void LoadRewardedVideo(const std::string& id) override { calls.push_back("LoadRewardedVideo " + id); }
    bool IsRewardedVideoReady() const override { return rewardedReady; }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    void SetTestMode(bool testMode) override { calls.push_back(std::string("SetTestMode ") + (testMode ? "1" : "0")); }

    std::vector<std::string> calls;
    bool interstitialReady = false;
    bool rewardedReady = false;
    AdEventHandler bannerHandler;
    AdEventHandler interstitialHandler;
    AdEventHandler rewardedHandler;
};

class ScriptedVideo : public VideoAdService {
public:
    bool IsReady() const override { return ready; }
    void Show() override { calls.push_back("Show"); }
    // A placement other than rewardedVideo is not ready even with the flag set, and the flag is
    // separate from the one behind the overload without a placement.
    bool IsReady(const std::string& placement) const override { return placement == "rewardedVideo" && rewardedReady; }
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override {
        calls.push_back("Show " + placement);
        // Held until the test calls it with a ShowResult. A second show before that overwrites it,
        // and the first caller then gets no result.
        pendingResult = std::move(onResult);
    }

    std::vector<std::string> calls;
    bool ready = false;
    bool rewardedReady = false;
    std::function<void(ShowResult)> pendingResult;
};

class ScriptedFullScreenAd : public SocialFullScreenAd {
public:
    void RegisterWith(const SceneObject&) override {}
    void SetCallbacks(SocialAdCallbacks set) override { callbacks = std::move(set); }
    void Load() override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    // Counts the attempt even when nothing is loaded, and then returns false. Showing does not use
    // up the ad, so a second show of a loaded ad returns true again.
    bool Show() override {
        ++shows;
        return loaded;
    }
    // Only lowers the flag. The object stays in its ScriptedSocial list, where a test can still
    // check that it was disposed.
    void Dispose() override { live = false; }
    bool IsLive() const override { return live; }
    /// The network answers the load.
    void FinishLoad() {
        // Set before the callback runs, so a callback that asks IsLoaded or calls Show at once
        // gets true.
        loaded = true;
        if (callbacks.loaded) callbacks.loaded();
    }

    SocialAdCallbacks callbacks;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
    bool live = true;
};

class ScriptedImage : public PendingImage {
public:
    bool Done() const override { return done; }
    TexturePtr Result() const override { return texture; }
    bool done = false;
    TexturePtr texture;
};

class ScriptedNativeAd : public SocialNativeAd {
public:
    void RegisterForImpressions(SceneObject&, const std::vector<Button*>& buttons) override {
        // Holds the number of buttons in the latest registration, not a sum over several.
        clickable = buttons.size();
    }
    void SetCallbacks(SocialAdCallbacks set) override { callbacks = std::move(set); }
    void Load() override { ++loads; }
    std::string Title() const override { return "Harbour Dash"; }
    std::string SocialContext() const override { return "Loved by racers"; }
    std::string CallToAction() const override { return "Install"; }
    std::string ImageUrl(NativeImage) const override { return {}; }
    // Returns the same object on each call, so FinishImage also completes a download handed out
    // earlier, and a fetch made after it is done at once. The enum value is the array index and
    // must stay within 0 to 2.
    std::shared_ptr<PendingImage> FetchImage(NativeImage which) override {
        return images[static_cast<std::size_t>(which)];
    }
    void StoreImage(NativeImage which, TexturePtr image) override {
        stored[static_cast<std::size_t>(which)] = std::move(image);
    }
    // Null until StoreImage has been called for this image: a finished download fills only the
    // PendingImage, and the caller has to move the picture over.
    TexturePtr LoadedImage(NativeImage which) const override { return stored[static_cast<std::size_t>(which)]; }
    void BindAdChoices(Image&) override { ++adChoicesBound; }
    void Dispose() override { live = false; }
    bool IsLive() const override { return live; }
    // There is no loaded flag here, unlike the full-screen ad; the callback is the only sign of
    // the load, and the texts can be read even before it.
    void FinishLoad() {
        if (callbacks.loaded) callbacks.loaded();
    }
    /// The download of one image completes.
    void FinishImage(NativeImage which, TexturePtr texture) {
        auto& image = *images[static_cast<std::size_t>(which)];
        image.texture = std::move(texture);
        image.done = true;
    }

    SocialAdCallbacks callbacks;
    int loads = 0;
    std::size_t clickable = 0;
    int adChoicesBound = 0;
    bool live = true;
    // Made up front, one for each index, so a test can finish a download before or after it is
    // fetched.
    std::shared_ptr<ScriptedImage> images[3] = {std::make_shared<ScriptedImage>(), std::make_shared<ScriptedImage>(),
                                                std::make_shared<ScriptedImage>()};
    TexturePtr stored[3];
};

class ScriptedSocial : public SocialAdNetwork {
public:
    std::shared_ptr<SocialFullScreenAd> CreateInterstitial(const std::string&) override {
        // Each call appends a new ad, whatever the id, so the newest is last. The list shares
        // ownership, which keeps an ad readable after the caller lets go of it, and a reference to
        // the ad survives growth of the list because only the pointers move.
        interstitials.push_back(std::make_shared<ScriptedFullScreenAd>());
        return interstitials.back();
    }
    std::shared_ptr<SocialFullScreenAd> CreateRewardedVideo(const std::string&) override {
        rewardedVideos.push_back(std::make_shared<ScriptedFullScreenAd>());
        return rewardedVideos.back();
    }
    std::shared_ptr<SocialNativeAd> CreateNativeAd(const std::string&) override {
        nativeAds.push_back(std::make_shared<ScriptedNativeAd>());
        return nativeAds.back();
    }

    std::vector<std::shared_ptr<ScriptedFullScreenAd>> interstitials;
    std::vector<std::shared_ptr<ScriptedFullScreenAd>> rewardedVideos;
    std::vector<std::shared_ptr<ScriptedNativeAd>> nativeAds;
};

class ScriptedAdNetworks : public AdNetworks {
public:
    // Returns a reference to a member, so this object must outlive whatever keeps it.
    BannerAdNetwork& Banner() override { return banner; }
    VideoAdService& Video() override { return video; }
    SocialAdNetwork& Social() override { return social; }

    ScriptedBanner banner;
    ScriptedVideo video;
    ScriptedSocial social;
};

}  // namespace gf::test
