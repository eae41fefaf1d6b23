/*
 * Tests the simulated ad networks by running a small world frame by frame and reading back what
 * happened. Each Rig owns a world with the ad service registered in it; Run moves time forward,
 * and results show up as callbacks, log events, ready flags or objects under AdNetworkOverlay.
 * Requests are answered after a latency, so a test must issue the request, run enough frames, and
 * then look. Fill decisions come from a seed, which lets two runs be compared line by line.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestFrame.h"
#include "platform/ads/OfflineAdNetworks.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace gf {
namespace {

using test::kFrame;

// Gives all three networks the same odds and delay. A fill rate of 1.0 answers each request with
// an ad and 0.0 none, so tests that aren't about the odds pass 1.0 to rule out chance.
OfflineAdSetup NetworkSetup(double fillRate, double latency = 0.5) {
    OfflineAdSetup setup;
    setup.banner = setup.video = setup.social = {fillRate, latency};
    setup.videoSeconds = 2.0;
    setup.interstitialCloseSeconds = 1.0;
    setup.promotions.push_back({"Harbour Dash", "Loved by racers", "Install", "https://example.com/a", "", "", ""});
    return setup;
}

struct Rig {
    explicit Rig(OfflineAdSetup setup, std::uint32_t seed = 7) {
        // The service is registered under its interface, so AddService hands back the base type.
        // The downcast is valid because the object was made as OfflineAdNetworks in the same
        // expression. The world owns it; this pointer lasts as long as the world does.
        ads = &static_cast<OfflineAdNetworks&>(
            world.AddService<AdNetworks>(std::make_unique<OfflineAdNetworks>(world, std::move(setup), seed)));
    }
    void Run(double seconds) {
        // The small margin stops rounding in the summed steps from adding a frame. At 60 frames
        // per second Run(0.5) means 30 frames, even if thirty steps add up to slightly less than
        // 0.5.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) world.RunFrame(kFrame);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const AdEvent& event : ads->Log().Events()) {
            lines.push_back(event.network + " " + event.kind + " " + event.outcome);
        }
        return lines;
    }
    World world;
    OfflineAdNetworks* ads = nullptr;
};

/// Many requests, each answered after its latency, filled by the rate.
std::vector<std::string> RequestMany(std::uint32_t seed, double fillRate) {
    Rig rig(NetworkSetup(fillRate, 0.1), seed);
    // Holds the requested ads until the answers are in. They are declared after the rig and
    // therefore released before its world goes away.
    std::vector<std::shared_ptr<SocialFullScreenAd>> ads;
    for (int i = 0; i < 40; ++i) {
        ads.push_back(rig.ads->Social().CreateInterstitial("p"));
        ads.back()->Load();
    }
    // Half a second is well past the 0.1 s latency, so all 40 requests have been answered when the
    // log is read.
    rig.Run(0.5);
    return rig.Lines();
}

TEST(OfflineAdNetworksTest, ASeedReproducesEveryFillDecisionAndTheRateDecidesTheShare) {
    const auto once = RequestMany(11, 0.5);
    EXPECT_EQ(once, RequestMany(11, 0.5));
    EXPECT_NE(once, RequestMany(12, 0.5));
    const auto loaded = [](const std::vector<std::string>& lines) {
        return std::count(lines.begin(), lines.end(), "social interstitial loaded");
    };
    EXPECT_EQ(loaded(RequestMany(3, 0.0)), 0);
    EXPECT_EQ(loaded(RequestMany(3, 1.0)), 40);
    const auto half = loaded(once);
    // A rate of 0.5 over 40 requests gives about 20 ads. The bounds accept 9 to 31, wide enough
    // for an ordinary seed yet narrow enough to catch a rate that is ignored. As the seed is
    // fixed, the outcome doesn't vary between runs.
    EXPECT_GT(half, 8);
    EXPECT_LT(half, 32);
}

TEST(OfflineAdNetworksTest, ALoadAnswersAfterItsLatencyOnRealTimeEvenWhilePaused) {
    Rig rig(NetworkSetup(1.0, 0.5));
    // Scaled time stands still from here on, so a latency counted on it would never run out. On
    // real time the 0.5 s answer is still pending after 0.4 s and has arrived after 0.6 s.
    rig.world.GetTime().SetTimeScale(0.0f);
    bool loaded = false;
    const auto ad = rig.ads->Social().CreateRewardedVideo("p");
    ad->SetCallbacks({[&] { loaded = true; }, {}, {}, {}});
    ad->Load();
    rig.Run(0.4);
    EXPECT_FALSE(loaded);
    rig.Run(0.2);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Dispose();
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(OfflineAdNetworksTest, ARewardedVideoIsSkippedWhenClosedEarlyAndFinishedWhenWatched) {
    struct Case {
        double watch;
        ShowResult result;
    };
    // The video lasts 2.0 s, so closing after 0.5 s counts as skipped and after 2.5 s as finished.
    // Each case builds a new rig, so nothing carries over from the ad shown before.
    for (const Case& c : {Case{0.5, ShowResult::Skipped}, Case{2.5, ShowResult::Finished}}) {
        Rig rig(NetworkSetup(1.0, 0.1));
        rig.Run(0.2);  // the service loads its videos by itself
        ASSERT_TRUE(rig.ads->Video().IsReady("rewardedVideo"));
        std::optional<ShowResult> result;
        rig.ads->Video().Show("rewardedVideo", [&](ShowResult r) { result = r; });
        EXPECT_TRUE(rig.ads->Overlay().FullScreenShowing());
        ASSERT_NE(rig.world.FindPath("AdNetworkOverlay/RewardedVideoAd/Card/Progress"), nullptr);
        rig.Run(c.watch);
        // Both cases end with Close, and the result is read only afterwards. The test therefore
        // doesn't fix whether a fully watched video reports at its end or on closing.
        rig.ads->Overlay().Close();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.result);
    }
}

TEST(OfflineAdNetworksTest, AnInterstitialsCloseButtonComesAfterItsDelay) {
    Rig rig(NetworkSetup(1.0, 0.1));
    rig.Run(0.2);
    ASSERT_TRUE(rig.ads->Video().IsReady());
    rig.ads->Video().Show();
    // The close delay is 1.0 s: at 0.9 s the button exists but is inactive, and at 1.1 s it is
    // active. Because it is switched on rather than created late, the pointer found here serves
    // for both checks.
    rig.Run(0.9);
    SceneObject* close = rig.world.FindPath("AdNetworkOverlay/InterstitialAd/Card/CloseAd");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->ActiveSelf());
    rig.Run(0.2);
    EXPECT_TRUE(close->ActiveSelf());
}

TEST(OfflineAdNetworksTest, TheBannerNetworkRefusesCallsBeforeItIsInitialised) {
    Rig rig(NetworkSetup(1.0, 0.1));
    BannerAdNetwork& banner = rig.ads->Banner();
    banner.ShowBanner(BannerSize::Standard, BannerPosition::BottomCenter, 0.0f, "defaultBanner");
    banner.LoadInterstitial();
    // Three times the latency, so a request that had been accepted would have been answered by
    // now. The same wait after Initialize does bring the interstitial.
    rig.Run(0.3);
    EXPECT_FALSE(banner.IsInterstitialReady());
    EXPECT_EQ(rig.world.FindPath("AdNetworkOverlay/Banner_defaultBanner"), nullptr);

    banner.Initialize("b", "i");
    banner.ShowBanner(BannerSize::Standard, BannerPosition::BottomCenter, 0.0f, "defaultBanner");
    banner.LoadInterstitial();
    rig.Run(0.3);
    EXPECT_TRUE(banner.IsInterstitialReady());
    EXPECT_NE(rig.world.FindPath("AdNetworkOverlay/Banner_defaultBanner"), nullptr);
    banner.RemoveBanner("defaultBanner");
    // The removal gets one frame to take effect before the object is looked up.
    rig.Run(kFrame);
    EXPECT_EQ(rig.world.FindPath("AdNetworkOverlay/Banner_defaultBanner"), nullptr);
}

// Banner-network events run on the network's own thread; a handler asking for the next ad
// from there is taken up on the main thread at the next frame, the same in every run.
TEST(OfflineAdNetworksTest, BannerEventsArriveOnTheirOwnThreadAndTheirRequestsAreMarshalled) {
    const auto run = [] {
        Rig rig(NetworkSetup(1.0, 0.1));
        BannerAdNetwork& banner = rig.ads->Banner();
        const std::thread::id main = std::this_thread::get_id();
        // The counters are atomic because the handler increments them on the network's thread
        // while the test reads them on the main one.
        std::atomic<int> offMain{0};
        std::atomic<int> events{0};
        banner.Initialize("b", "i");
        banner.SetInterstitialHandler([&](const std::string& event, const std::string&) {
            ++events;
            if (std::this_thread::get_id() != main) ++offMain;
            if (event == "onAdClosed") banner.LoadInterstitial();
        });
        banner.LoadInterstitial();
        for (int round = 0; round < 20; ++round) {
            // Nine frames, or 0.15 s, leave room for the reload asked for in onAdClosed to be
            // picked up on the next frame and then wait out its 0.1 s latency.
            rig.Run(0.15);
            EXPECT_TRUE(banner.IsInterstitialReady()) << round;
            banner.ShowInterstitial();
            rig.ads->Overlay().Close();
        }
        rig.Run(0.15);
        EXPECT_TRUE(banner.IsInterstitialReady());
        EXPECT_EQ(offMain.load(), events.load());
        EXPECT_GE(events.load(), 60);  // loaded, opened and closed each round
        std::vector<std::string> lines;
        for (const AdEvent& event : rig.ads->Log().Events()) {
            // Turns the time into a whole frame number, rounding to the nearest: 0.15 s gives 9.5,
            // cut to 9. The two runs are thus compared by the frame in which each event was
            // logged.
            lines.push_back(std::to_string(static_cast<int>(event.realTime * 60.0 + 0.5)) + " " + event.outcome);
        }
        return lines;
    };
    EXPECT_EQ(run(), run());
}

TEST(OfflineAdNetworksTest, ANativeAdsImagesAreReadFromFilesOffTheMainThread) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gf_native_ad_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path image = dir / "icon.pam";
    {
        // The inner block closes the stream, so the file is fully written before the ad's loader
        // opens it.
        std::ofstream out(image, std::ios::binary);
        out << "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        // The length is passed explicitly because the data contains zero bytes, which would end a
        // C string. Two pixels of four channels make 8 bytes, matching the header.
        out.write("\xff\x00\x00\xff\x00\xff\x00\xff", 8);
    }
    OfflineAdSetup setup = NetworkSetup(1.0, 0.1);
    setup.promotions[0].iconUrl = image.string();
    setup.promotions[0].coverUrl = (dir / "missing.pam").string();
    Rig rig(std::move(setup));
    const auto ad = rig.ads->Social().CreateNativeAd("n");
    bool loaded = false;
    ad->SetCallbacks({[&] { loaded = true; }, {}, {}, {}});
    ad->Load();
    rig.Run(0.2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ad->Title(), "Harbour Dash");
    const auto icon = ad->FetchImage(NativeImage::Icon);
    const auto cover = ad->FetchImage(NativeImage::Cover);
    // Image reading doesn't depend on frames, so the test waits in real time instead of calling
    // Run. The limit of 2000 sleeps turns a load that never completes into a failed check rather
    // than a hang.
    for (int i = 0; i < 2000 && !(icon->Done() && cover->Done()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(icon->Done() && cover->Done());
    ASSERT_NE(icon->Result(), nullptr);
    EXPECT_EQ(icon->Result()->Width(), 2);
    EXPECT_EQ(icon->Result()->Pixels()[0], 255);
    EXPECT_EQ(cover->Result(), nullptr);  // a missing file leaves the placeholder
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gf
