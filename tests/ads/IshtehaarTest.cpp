/*
 * Checks the ad orchestrator from the outside: what it starts, which ad it picks, when its panels
 * appear and when it pays. Each test builds a fresh rig, scripts which ads are ready, sends the
 * messages and compares recorded network calls, visible panels and cash. Start-up itself records
 * calls, so tests interested in later calls clear the record first. Table tests build one rig per
 * row, so a spent ad or a stored panel index cannot leak into the next row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "core/GameManager.h"
#include "platform/scene/RunContext.h"

namespace gf::test {
namespace {

using ::testing::ElementsAre;

TEST(IshtehaarTest, StartsTheNetworksInOrderAndSurvivesSceneLoads) {
    AdsRig rig;
    rig.BuildAllNetworks();
    // ElementsAre fixes both order and number, so an additional call fails the test as well as a
    // missing one.
    EXPECT_THAT(rig.Networks().banner.calls,
                ElementsAre("Initialize banner-unit interstitial-unit", "ShowBanner standard bottom 0 defaultBanner",
                            "LoadInterstitial", "LoadRewardedVideo rewarded-unit", "SetTestMode 0"));
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(rig.Networks().social.interstitials.size(), 1u);
    EXPECT_EQ(rig.Networks().social.interstitials[0]->loads, 1);
    ASSERT_EQ(rig.Networks().social.rewardedVideos.size(), 1u);
    EXPECT_EQ(rig.Networks().social.rewardedVideos[0]->loads, 1);

    // The new scene creates only "Menu", so an ads object found after the load must be the one
    // that was kept.
    rig.world.RegisterScene(0, [](SceneLoadContext& context) { context.GetWorld().CreateObject("Menu"); });
    rig.world.LoadSceneNow(0);
    EXPECT_NE(rig.world.Find(kAdsObjectName), nullptr);
}

TEST(IshtehaarTest, WithNoNetworkInUseOnlyTheTestModeIsSet) {
    AdsRig rig;
    rig.BuildAds();
    EXPECT_THAT(rig.Networks().banner.calls, ElementsAre("SetTestMode 0"));
    EXPECT_TRUE(rig.Networks().social.interstitials.empty());
    EXPECT_TRUE(rig.Networks().social.rewardedVideos.empty());
}

// A second "ads" object (its scene loaded again) goes at once; the first repeats nothing.
TEST(IshtehaarTest, ASecondOrchestratorRemovesItselfAndTheFirstRepeatsNothing) {
    AdsRig rig;
    ishtehaar& first = rig.BuildAllNetworks();
    // Counted after the first orchestrator has started, so a call made by the second one would
    // raise the number.
    const auto callsBefore = rig.Networks().banner.calls.size();
    rig.BuildAllNetworks();
    // One frame lets the second object's removal take effect before the objects are counted.
    rig.Run(AdsRig::kFrame);
    EXPECT_EQ(rig.world.Find(kAdsObjectName), &first.Object());
    EXPECT_EQ(rig.world.FindComponents<ishtehaar>(true).size(), 1u);
    EXPECT_EQ(rig.Networks().banner.calls.size(), callsBefore);
    EXPECT_EQ(rig.Networks().social.interstitials.size(), 1u);
}

TEST(IshtehaarTest, TheBannerHasItsSizePositionAndNameAndHideRemovesExactlyIt) {
    struct Case {
        bool smart;
        bool top;
        const char* call;
    };
    for (const Case& c : {Case{false, false, "ShowBanner standard bottom 0 defaultBanner"},
                          Case{true, false, "ShowBanner adaptive bottom 0 defaultBanner"},
                          Case{false, true, "ShowBanner standard top 0 defaultBanner"},
                          Case{true, true, "ShowBanner adaptive top 0 defaultBanner"}}) {
        SCOPED_TRACE(c.call);
        AdsRig rig;
        rig.BuildAds([&c](ishtehaar& ads) {
            ads.isSmartBanner = c.smart;
            ads.bannerOnTop = c.top;
        });
        // Drops the calls made at start, so the list below must hold exactly one show and one
        // removal.
        rig.Networks().banner.calls.clear();
        rig.Send(kShowBanner);
        rig.Send(kHideBanner);
        EXPECT_THAT(rig.Networks().banner.calls, ElementsAre(c.call, "RemoveBanner defaultBanner"));
    }
}

// The fallback order of a full-screen ad, and a fresh social interstitial after each request,
// also when social interstitials are not in use.
TEST(IshtehaarTest, AFullScreenAdFollowsTheFallbackOrder) {
    struct Case {
        const char* name;
        bool useSocialInt;
        bool socialLoaded;
        bool videoReady;
        bool bannerReady;
        const char* shown;  // "social", "video", "wait" or "house"
    };
    for (const Case& c : {Case{"loaded social even with everything else ready", true, true, true, true, "social"},
                          Case{"social loaded but not in use", false, true, false, false, "house"},
                          Case{"the video service", true, false, true, true, "video"},
                          Case{"only the banner-network interstitial", true, false, false, true, "wait"},
                          Case{"nothing ready", true, false, false, false, "house"}}) {
        SCOPED_TRACE(c.name);
        AdsRig rig;
        rig.BuildAds([&c](ishtehaar& ads) {
            ads.useInterstitial = true;
            ads.useSocialInt = c.useSocialInt;
        });
        ScriptedAdNetworks& networks = rig.Networks();
        if (c.socialLoaded) {
            // Not in use, no interstitial was requested at start: one comes with the first request.
            if (networks.social.interstitials.empty()) rig.world.FindComponent<ishtehaar>()->LoadInterstitial();
            // The newest interstitial is the one the orchestrator would show, so that is the one
            // marked as loaded.
            networks.social.interstitials.back()->FinishLoad();
        }
        networks.video.ready = c.videoReady;
        networks.banner.interstitialReady = c.bannerReady;
        // Taken after the set-up above, which may itself have requested an interstitial. The one
        // extra counted below therefore comes from the message.
        const std::size_t requestedBefore = networks.social.interstitials.size();
        // Held from before the request, since the request puts a new interstitial at the back of
        // the list.
        const auto socialAd = networks.social.interstitials.empty() ? nullptr : networks.social.interstitials.back();

        rig.Send(kShowVideoAd);
        // Works out the source from the traces it leaves: a show count of 1, a call to the video
        // service, the wait panel, or a house panel index of 0 or more.
        const std::string shown = socialAd && socialAd->shows == 1 ? "social"
                                  : !networks.video.calls.empty()  ? "video"
                                  : rig.WaitPanelShown()           ? "wait"
                                  : rig.ShownPanel() >= 0          ? "house"
                                                                   : "nothing";
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(networks.social.interstitials.size(), requestedBefore + 1);
        EXPECT_EQ(networks.social.interstitials.back()->loads, 1);

        // A shown social interstitial is spent: the next request falls through.
        if (shown == "social") {
            // With these two off, only social ads remain. The first is spent and its replacement
            // has not finished loading, so the request must end at house panel 0.
            networks.video.ready = false;
            networks.banner.interstitialReady = false;
            rig.Send(kShowVideoAd);
            EXPECT_EQ(socialAd->shows, 1);
            EXPECT_EQ(rig.ShownPanel(), 0);
        }
    }
}

// With nothing ready the house panels cycle 0..4 across runs, each with its close button
// after 5 s of real time, paused or not.
TEST(IshtehaarTest, TheCrossPromotionPanelsCycleAndShowTheirCloseButtonAfterFiveRealSeconds) {
    AdsRig rig;
    rig.BuildAds();
    // Scaled time now stands still, so a close button timed by game time would never appear.
    rig.world.GetTime().SetTimeScale(0.0f);  // the game is paused
    rig.Send(kShowVideoAd);
    EXPECT_EQ(rig.ShownPanel(), 0);
    EXPECT_EQ(rig.PromoType(), 1);
    // The two runs bracket the limit: the button is still hidden after 4.9 s and shown after 5.1
    // s.
    rig.Run(4.9);
    EXPECT_FALSE(rig.CloseButtonShown(0));
    rig.Run(0.2);
    EXPECT_TRUE(rig.CloseButtonShown(0));

    // Panel 0 has been shown already, so the list goes on from 1, wraps from 4 to 0 and takes one
    // more step to prove the cycle continues.
    const std::vector<int> expected{1, 2, 3, 4, 0, 1};
    for (const int panel : expected) {
        rig.Send(kShowVideoAd);
        EXPECT_EQ(rig.ShownPanel(), panel);
        // The stored value is the next panel to show: after panel 4 it is (4 + 1) % 5 = 0.
        EXPECT_EQ(rig.PromoType(), (panel + 1) % 5);
    }
}

TEST(IshtehaarTest, ADamagedPanelIndexStartsTheCycleAgain) {
    // Valid indices are 0 to 4. The values cover one below the range, the first one past it and
    // one far beyond.
    for (const int stored : {-3, 5, 99}) {
        AdsRig rig;
        // Written before the build, so the orchestrator finds the damaged value even if it reads
        // the key at start.
        WriteKey(rig.world.Context().Settings(), keys::kPromoType, stored);
        rig.BuildAds();
        rig.Send(kShowVideoAd);
        EXPECT_EQ(rig.ShownPanel(), 0) << stored;
        EXPECT_EQ(rig.PromoType(), 1) << stored;
    }
}

TEST(IshtehaarTest, TheBannerNetworkInterstitialComesAfterTheWaitPanelOnRealTime) {
    AdsRig rig;
    rig.BuildAds([](ishtehaar& ads) { ads.useInterstitial = true; });
    rig.world.GetTime().SetTimeScale(0.0f);  // results dialog: time stands still
    rig.Networks().banner.interstitialReady = true;
    rig.Networks().banner.calls.clear();
    rig.Send(kShowVideoAd);
    EXPECT_TRUE(rig.WaitPanelShown());
    // No call may come by 1.4 s, and exactly one must have come by 1.55 s.
    rig.Run(1.4);
    EXPECT_TRUE(rig.Networks().banner.calls.empty());
    rig.Run(0.15);
    EXPECT_THAT(rig.Networks().banner.calls, ElementsAre("ShowInterstitial"));
    EXPECT_TRUE(rig.WaitPanelShown());
    // The panel outlasts the call: it is still up at 1.95 s and gone by 2.1 s.
    rig.Run(0.4);
    EXPECT_TRUE(rig.WaitPanelShown());
    rig.Run(0.15);
    EXPECT_FALSE(rig.WaitPanelShown());
}

TEST(IshtehaarTest, ALoadedSocialRewardedVideoPaysAtOnceAndTheNextRequestUsesTheVideoService) {
    AdsRig rig;
    rig.BuildAllNetworks();
    rig.Networks().social.rewardedVideos[0]->FinishLoad();
    // Both sources are ready, so the empty call list below shows that the social video is
    // preferred.
    rig.Networks().video.rewardedReady = true;
    rig.Send(kShowRewardedAd);
    EXPECT_EQ(rig.Cash(), 750);
    // The payment must reach the live game state as well as the stored key read by Cash().
    EXPECT_EQ(GameManager::Instance(rig.world.Context()).cash, 750);
    EXPECT_EQ(rig.Networks().social.rewardedVideos[0]->shows, 1);
    EXPECT_TRUE(rig.Networks().video.calls.empty());

    rig.Send(kShowRewardedAd);
    // The social video was spent by the first request, so this one goes to the video service.
    EXPECT_THAT(rig.Networks().video.calls, ElementsAre("Show rewardedVideo"));
    EXPECT_EQ(rig.Cash(), 750);  // nothing until the video ends
    // The social rewarded video is never requested again.
    EXPECT_EQ(rig.Networks().social.rewardedVideos.size(), 1u);
}

TEST(IshtehaarTest, AVideoServiceRewardedVideoPaysOnlyWhenFinished) {
    struct Case {
        ShowResult result;
        int cash;
    };
    for (const Case& c : {Case{ShowResult::Finished, 750}, Case{ShowResult::Skipped, 0}, Case{ShowResult::Failed, 0}}) {
        SCOPED_TRACE(ShowResultName(c.result));
        AdsRig rig;
        rig.BuildAds();
        rig.Networks().video.rewardedReady = true;
        rig.Send(kShowRewardedAd);
        // Stops here if no result handler was passed over, because the next line calls it.
        ASSERT_TRUE(rig.Networks().video.pendingResult);
        // Plays the service's part by reporting how the video ended; of the three results, only
        // Finished may add the 750.
        rig.Networks().video.pendingResult(c.result);
        EXPECT_EQ(rig.Cash(), c.cash);
    }
}

// The social video is requested at start but never finishes loading, and the video service is not
// made ready. Unlike a full-screen ad, a rewarded request does not fall back to a house panel,
// hence the -1.
TEST(IshtehaarTest, WithNoRewardedVideoNothingHappensAndNothingIsPaid) {
    AdsRig rig;
    rig.BuildAllNetworks();
    rig.Send(kShowRewardedAd);
    EXPECT_EQ(rig.Cash(), 0);
    EXPECT_TRUE(rig.Networks().video.calls.empty());
    EXPECT_EQ(rig.ShownPanel(), -1);
}

// The banner network's handlers only ask it for the next ad; its rewarded video pays nothing.
TEST(IshtehaarTest, BannerNetworkEventsOnlyRequestTheNextAd) {
    AdsRig rig;
    rig.BuildAllNetworks();
    ScriptedBanner& banner = rig.Networks().banner;
    banner.calls.clear();
    // The handlers are called directly, as the network would call them.
    banner.interstitialHandler("onAdLoaded", "");
    banner.interstitialHandler("onAdClosed", "");
    banner.rewardedHandler("onAdClosed", "");
    banner.rewardedHandler("onRewarded", "");
    banner.bannerHandler("onAdLoaded", "defaultBanner");
    // Five events lead to two requests, one for each onAdClosed; the loaded and rewarded events
    // add no call.
    EXPECT_THAT(banner.calls, ElementsAre("LoadInterstitial", "LoadRewardedVideo rewarded-unit"));

    banner.rewardedReady = true;
    rig.world.FindComponent<ishtehaar>()->showBannerNetRewardVideo();
    // Even after the network's own video was asked for, its reward event must leave the cash at 0.
    banner.rewardedHandler("onRewarded", "");
    EXPECT_EQ(rig.Cash(), 0);
}

TEST(IshtehaarTest, DestroyingTheOrchestratorDisposesItsSocialInterstitial) {
    AdsRig rig;
    rig.BuildAllNetworks();
    // Taken before the object is destroyed, because its state is read afterwards.
    const auto interstitial = rig.Networks().social.interstitials.back();
    rig.world.Destroy(*rig.world.Find(kAdsObjectName));
    // One frame is run so that the destruction has taken effect before the check.
    rig.Run(AdsRig::kFrame);
    EXPECT_FALSE(interstitial->live);
}

}  // namespace
}  // namespace gf::test
