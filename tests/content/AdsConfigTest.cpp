/*
 * Checks how the advertising configuration is read and what a world looks like after the ads are
 * installed. The shipped file must parse, while faulty inline texts must yield no configuration at
 * all. The last two tests go through InstallAds: without a file it creates neither object nor
 * service, and with one the ads object has to outlive scene loads.
 */
#include <gtest/gtest.h>

#include "content/ContentFile.h"
#include "content/EngineSetup.h"
#include "content/ads/AdsConfig.h"
#include "content/ads/AdsObject.h"
#include "core/AdMessages.h"
#include "platform/ads/AdNetworks.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

TEST(AdsConfigTest, TheShippedFileConfiguresEveryNetworkAndFivePromotions) {
    const AdsConfigLoad load = LoadAdsConfig();
    ASSERT_TRUE(load.config.has_value()) << (load.problems.empty() ? "" : load.problems.front());
    EXPECT_TRUE(load.config->useBanner && load.config->useInterstitial && load.config->useSocialInt);
    EXPECT_GE(load.config->promotions.size(), kMinPromotions);
}

// Any problem turns advertising off and names the file and line.
TEST(AdsConfigTest, AMalformedFileIsRefusedAtItsLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* where;
    };
    for (const Case& c : {
             Case{"syntax", "{\n  \"useBanner\": true,\n  oops\n}", "ads.json:3:"},
             Case{"wrong type", "{\n  \"useBanner\": \"yes\"\n}", "ads.json:2:"},
             Case{"fill rate out of range", "{\n \"networks\": {\n  \"video\": {\"fillRate\": 1.5}\n }\n}",
                  "ads.json:3:"},
             Case{"image outside ads/", "{\n \"adChoicesImage\": \"../../etc/passwd\"\n}", "ads.json:2:"},
             Case{"unknown field", "{\n \"adChoicesImage\": \"a.pam\",\n \"useBaner\": true\n}", "ads.json:3:"},
             Case{"too few promotions", "{\"adChoicesImage\": \"a.pam\"}", "ads.json:1:"},
         }) {
        SCOPED_TRACE(c.name);
        const AdsConfigLoad load = ParseAdsConfig(c.text, "ads.json");
        EXPECT_FALSE(load.config.has_value());
        ASSERT_FALSE(load.problems.empty());
        EXPECT_EQ(load.problems.front().rfind(c.where, 0), 0u) << load.problems.front();
    }
}

TEST(AdsConfigTest, WithoutAReadableFileTheGameRunsWithoutAds) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gf_ads_config_test";
    std::filesystem::create_directories(dir);
    SetContentDir(dir);
    World world;
    InstallEngineServices(world);
    EXPECT_FALSE(InstallAds(world));
    EXPECT_EQ(world.Find(kAdsObjectName), nullptr);
    EXPECT_EQ(world.GetService<AdNetworks>(), nullptr);
    // The checks above use EXPECT, which does not leave the test, so this cleanup is reached even
    // when one of them fails. The content directory is reset before the folder it points to is
    // deleted.
    SetContentDir({});
    std::filesystem::remove_all(dir);
}

TEST(AdsConfigTest, TheAdsObjectIsBuiltOnceAndKeptAcrossSceneLoads) {
    World world;
    InstallEngineServices(world);
    world.RegisterScene(0, [](SceneLoadContext& context) { context.GetWorld().CreateObject("Menu"); });
    // The ads are installed once, before the first load, and scene 0 is then loaded twice; nothing
    // installs them again, so the object found below must have come through both loads.
    ASSERT_TRUE(InstallAds(world));
    world.LoadSceneNow(0);
    world.RunFrame(1.0 / 60.0);
    world.LoadSceneNow(0);
    SceneObject* ads = world.Find(kAdsObjectName);
    ASSERT_NE(ads, nullptr);
    SceneObject* panels = world.FindPath("ads/MyAds");
    ASSERT_NE(panels, nullptr);
    EXPECT_GE(panels->GetTransform().ChildCount(), 5u);
    // In each panel the first child of its first child is its close button.
    EXPECT_EQ(panels->GetTransform().Child(0).Child(0).Child(0).Object().Name(), "ClosePromotion");
}

}  // namespace
}  // namespace gf
