/*
 * Gives an ad test its own world, with scripted networks in place of real ones and the object tree
 * built in code. The constructor registers the services, a Build method creates the orchestrator's
 * object, and the test then drives it with Send and Run and reads the outcome through the query
 * methods. The services have to come first, because the orchestrator calls the networks as it
 * starts. The queries find objects by path, so they depend on the names given in BuildAds.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/Ishtehaar.h"
#include "ads/NativeAdTest.h"
#include "ads/ScriptedAdNetworks.h"
#include "core/StoredKeys.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf::test {

/// A world (one per case) with scripted ad networks and an "ads" object built the way content builds it:
/// the orchestrator, a wait panel, five cross-promotion panels (panel → frame → close button)
/// and a native ad panel on an object of its own.
class AdsRig {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    AdsRig() {
        world.EmplaceService<Observables>();
        networks = &world.AddService<AdNetworks>(std::make_unique<ScriptedAdNetworks>());
    }

    // The cast holds because the constructor registers a ScriptedAdNetworks under the AdNetworks
    // type.
    ScriptedAdNetworks& Networks() { return static_cast<ScriptedAdNetworks&>(*networks); }

    /// Builds the "ads" object; `configure` sets the orchestrator's flags before it starts.
    /// Every network in use, as data/ads.json has it.
    ishtehaar& BuildAllNetworks() {
        return BuildAds([](ishtehaar& ads) {
            ads.useBanner = ads.useInterstitial = ads.useRewardedVideo = true;
            ads.useSocialInt = ads.useSocialRV = true;
        });
    }
    ishtehaar& BuildAds(const std::function<void(ishtehaar&)>& configure = {}) {
        // Lives until the function returns, so the ids, references and flags set below are in
        // place before the orchestrator starts.
        World::BuildGuard guard(world);
        SceneObject& root = world.CreateObject(kAdsObjectName);
        auto& ads = root.AddComponent<ishtehaar>();
        ads.banner_id = "banner-unit";
        ads.interstitial_id = "interstitial-unit";
        ads.rewardedvideo_id = "rewarded-unit";
        SceneObject& wait = world.CreateObject("Wait", &root);
        wait.SetActive(false);
        ads.popUp_ = Ref<SceneObject>(wait);
        SceneObject& panels = world.CreateObject("MyAds", &root);
        for (int i = 0; i < 5; ++i) {
            SceneObject& panel = world.CreateObject("Panel" + std::to_string(i), &panels);
            SceneObject& frame = world.CreateObject("Frame", &panel);
            // Starts hidden, so CloseButtonShown turns true only after the running code has shown
            // the button.
            world.CreateObject("Close", &frame).SetActive(false);
            world.CreateObject("Link", &frame);
        }
        panels.SetActive(false);
        ads.MyAds = Ref<SceneObject>(panels);
        SceneObject& native = world.CreateObject("NativeAd", &root);
        auto& panel = native.AddComponent<NativeAdTest>();
        SceneObject& card = world.CreateObject("Card", &native);
        panel.cnvs = Ref<SceneObject>(card);
        panel.title = Ref<Text>(world.CreateObject("Title", &card).AddComponent<Text>());
        panel.socialContext = Ref<Text>(world.CreateObject("Social", &card).AddComponent<Text>());
        panel.callToAction = Ref<Text>(world.CreateObject("Action", &card).AddComponent<Text>());
        panel.callToActionButton = Ref<Button>(world.CreateObject("ActionButton", &card).AddComponent<Button>());
        panel.iconImage = Ref<Image>(world.CreateObject("Icon", &card).AddComponent<Image>());
        panel.coverImage = Ref<Image>(world.CreateObject("Cover", &card).AddComponent<Image>());
        panel.adChoices = Ref<Image>(world.CreateObject("AdChoices", &card).AddComponent<Image>());
        native.SetActive(false);
        ads.nativeAd = Ref<SceneObject>(native);
        // Called last, so a test can override any value set above. An empty function is skipped.
        if (configure) configure(ads);
        return ads;
    }

    void Run(double seconds) {
        // Repeated adding of 1/60 leaves a small rounding error. The 1e-9 margin prevents an extra
        // frame when the sum ends just short of `seconds`: Run(0.2) runs 12 frames and Run(kFrame)
        // runs one.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) world.RunFrame(kFrame);
    }
    void Send(const Message<void>& message) {
        // Without an ads object the message is dropped and the test does not fail here.
        if (SceneObject* ads = world.Find(kAdsObjectName)) ads->Send(message);
    }
    int Cash() const { return ReadKey(world.Context().Settings(), keys::kCash); }
    int PromoType() const { return ReadKey(world.Context().Settings(), keys::kPromoType); }
    /// The cross-promotion panel now shown, or -1.
    int ShownPanel() {
        SceneObject* panels = world.FindPath("ads/MyAds");
        // A hidden container means that no panel is shown, whatever the panels' own flags say.
        if (!panels || !panels->ActiveSelf()) return -1;
        // Panels were created in order, so the child index is also the panel number.
        for (std::size_t i = 0; i < panels->GetTransform().ChildCount(); ++i) {
            if (panels->GetTransform().Child(i).Object().ActiveSelf()) return static_cast<int>(i);
        }
        return -1;
    }
    bool CloseButtonShown(int panel) {
        SceneObject* close = world.FindPath("ads/MyAds/Panel" + std::to_string(panel) + "/Frame/Close");
        return close && close->ActiveSelf();
    }
    // Needs a built ads object: the lookup result is used without a null test, as in NativePanel.
    bool WaitPanelShown() { return world.FindPath("ads/Wait")->ActiveSelf(); }
    NativeAdTest& NativePanel() { return *world.FindPath("ads/NativeAd")->GetComponent<NativeAdTest>(); }

    World world;
    // Points at the service that the world owns.
    AdNetworks* networks = nullptr;
};

}  // namespace gf::test
