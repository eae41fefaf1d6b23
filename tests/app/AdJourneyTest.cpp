#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunnerFixture.h"

namespace gf {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

/// Ads as a player meets them, headless and scripted: a fresh install races once, goes on from
/// mode selection (which asks for a video ad now that a race has been played) and watches a
/// rewarded video in the showroom.
class AdJourneyTest : public test::HeadlessRunnerFixture {
protected:
    // Race once, back to the menu, and on to the showroom again.
    const std::vector<std::string> kToSecondContinue{"Play", "Race", "Continue", "Continue@3", "Level1",
                                                     "Menu", "Play", "Race",     "Continue"};

    int Play(std::vector<std::string> taps, double seconds, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless",    "--autopilot",
                                      "--seed",        "42",
                                      "--seconds",     std::to_string(seconds),
                                      "--trace",       (dir_ / "trace.jsonl").string(),
                                      "--trace-every", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        for (std::string& tap : taps) {
            args.push_back("--tap");
            args.push_back(std::move(tap));
        }
        return Run(std::move(args));
    }
    std::vector<json> Trace() const {
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    /// The first trace line from `from` on that lists this ad event, or -1.
    static int FindAdEvent(const std::vector<json>& trace, const std::string& network, const std::string& kind,
                           const std::string& outcome, std::size_t from = 0) {
        for (std::size_t i = from; i < trace.size(); ++i) {
            for (const json& event : trace[i].value("ads", json::array())) {
                if (event["network"] == network && event["kind"] == kind && event["outcome"] == outcome) {
                    return static_cast<int>(i);
                }
            }
        }
        return -1;
    }
    static int CashAt(const json& line) { return line["settings"].value("cash", 0); }
    /// The game's content with data/ads.json replaced by `adsJson`.
    fs::path ContentWithAds(const std::string& adsJson) const {
        const fs::path content = dir_ / "content";
        fs::create_directories(content);
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(GF_SOURCE_ROOT) / "data")) {
            if (entry.path().filename() != "ads.json")
                fs::create_symlink(entry.path(), content / entry.path().filename());
        }
        std::ofstream(content / "ads.json") << adsJson;
        return content;
    }
};

TEST_F(AdJourneyTest, AfterARaceContinueShowsAVideoAdAndAWatchedRewardedVideoPays750) {
    std::vector<std::string> taps = kToSecondContinue;
    taps.insert(taps.end(), {"CloseAd", "Reward"});
    ASSERT_EQ(Play(taps, 125.0), 0) << err_.str();
    const std::vector<json> trace = Trace();

    // Continue, with a race played, asks for a full-screen ad: the video service has one.
    const int shown = FindAdEvent(trace, "video", "video", "shown");
    ASSERT_GE(shown, 0);
    EXPECT_EQ(trace[static_cast<std::size_t>(shown)]["scene"], 1) << "asked for on mode selection";
    ASSERT_GE(FindAdEvent(trace, "video", "video", "Finished", static_cast<std::size_t>(shown)), 0);

    // In the showroom the loaded social rewarded video pays at once, exactly 750, and plays on.
    const int paid = FindAdEvent(trace, "house", "reward", "paid 750");
    ASSERT_GT(paid, 0);
    EXPECT_EQ(CashAt(trace[static_cast<std::size_t>(paid)]) - CashAt(trace[static_cast<std::size_t>(paid - 1)]), 750);
    EXPECT_GE(FindAdEvent(trace, "social", "rewardedVideo", "closed Finished", static_cast<std::size_t>(paid)), 0);
    EXPECT_EQ(CashAt(trace.back()), CashAt(trace[static_cast<std::size_t>(paid)]));
    EXPECT_EQ(trace.back()["observed"]["ads/rewardsPaid"], 1);
}

TEST_F(AdJourneyTest, WithNoFillTheCrossPromotionPanelComesInsteadAndClosesAfterFiveSeconds) {
    std::ifstream shipped(fs::path(GF_SOURCE_ROOT) / "data" / "ads.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), {});
    for (std::size_t at = text.find("\"fillRate\": "); at != std::string::npos;
         at = text.find("\"fillRate\": ", at + 1)) {
        const std::size_t value = at + 12;
        text.replace(value, text.find_first_of(",}", value) - value, "0");
    }
    const fs::path content = ContentWithAds(text);
    std::vector<std::string> taps = kToSecondContinue;
    taps.insert(taps.end(), {"ClosePromotion", "Reward"});
    ASSERT_EQ(Play(taps, 125.0, {"--content-dir", content.string()}), 0) << err_.str();
    const std::vector<json> trace = Trace();

    EXPECT_LT(FindAdEvent(trace, "video", "video", "shown"), 0);
    EXPECT_LT(FindAdEvent(trace, "social", "interstitial", "loaded"), 0);
    const int panel = FindAdEvent(trace, "house", "crossPromotion", "panel 0 shown");
    ASSERT_GE(panel, 0);
    const double shownAt = trace[static_cast<std::size_t>(panel)]["time"];
    // The close button comes 5 s later, and the player closes the panel with it.
    const int close = FindAdEvent(trace, "house", "crossPromotion", "close button shown");
    ASSERT_GT(close, panel);
    EXPECT_NEAR(trace[static_cast<std::size_t>(close)]["time"].get<double>() - shownAt, 5.0, 0.05);
    EXPECT_EQ(trace.back()["settings"]["type"], 1);
    // No rewarded video: the showroom's video button pays nothing.
    EXPECT_GE(FindAdEvent(trace, "house", "rewardedVideo", "none available"), 0);
    EXPECT_EQ(trace.back()["observed"]["ads/rewardsPaid"], 0);
}

}  // namespace
}  // namespace gf
