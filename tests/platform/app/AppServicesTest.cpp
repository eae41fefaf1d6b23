#include <gtest/gtest.h>

#include "platform/app/DefaultAppServices.h"
#include "platform/app/UrlPolicy.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

TEST(UrlPolicy, OpensWebAndStoreLinksOnly) {
    for (const char* url : {"http://example.com", "https://example.com/dev?id=7#top", "HTTPS://Example.com",
                            "market://details?id=com.example.game", "itms-apps://itunes.example.com/app/id123",
                            "amzn://apps/android?p=com.example.game", "https://play.example.com/store/apps/dev?id=1"}) {
        EXPECT_TRUE(IsOpenableUrl(url)) << url;
    }
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "; rm -rf ~", "example.com",
                            "https://", "https:example.com", "http://user@evil.example", "ftp://example.com",
                            "https://example.com/a b", "https://example.com/\n", "https://exa\"mple.com",
                            "https://example.com/|sh", "intent://scan/#Intent;scheme=zxing;end", ":https://x",
                            "data:text/html,hi", "market:details"}) {
        EXPECT_FALSE(IsOpenableUrl(url)) << url;
    }
    EXPECT_FALSE(IsOpenableUrl("https://example.com/" + std::string(3000, 'a')));
    EXPECT_FALSE(IsOpenableUrl(std::string_view("https://a.com/\0x", 16)));
}

TEST(DefaultAppServices, OpenUrlHandsOnlyAcceptedLinksToTheOpener) {
    std::vector<std::string> handed;
    bool systemAccepts = true;
    DefaultAppServices app(Platform::Linux, [&](const std::string& url) {
        handed.push_back(url);
        return systemAccepts;
    });
    EXPECT_TRUE(app.OpenUrl("https://example.com"));
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    systemAccepts = false;
    EXPECT_FALSE(app.OpenUrl("market://details?id=x"));
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.com", "market://details?id=x"}));
    EXPECT_EQ(app.OpenedUrls(), handed);
}

TEST(DefaultAppServices, HeadlessRecordsLinksAndKeepsTheHostFlags) {
    World world;
    auto& app = world.AddService<AppServices>(std::make_unique<DefaultAppServices>(Platform::Headless));
    ASSERT_EQ(world.GetService<AppServices>(), &app);
    EXPECT_TRUE(app.OpenUrl("https://example.com"));
    EXPECT_EQ(static_cast<DefaultAppServices&>(app).OpenedUrls().size(), 1u);
    EXPECT_EQ(app.PlatformName(), "Headless");
    EXPECT_TRUE(app.HasBackKey());

    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());

    app.SetScreenSleep(false);
    EXPECT_FALSE(app.ScreenSleepAllowed());

    EXPECT_EQ(app.TargetFrameRate(), -1);
    app.SetTargetFrameRate(60);
    EXPECT_EQ(app.TargetFrameRate(), 60);
    app.SetTargetFrameRate(0);
    EXPECT_EQ(app.TargetFrameRate(), -1);
    app.SetTargetFrameRate(1'000'000);
    EXPECT_EQ(app.TargetFrameRate(), DefaultAppServices::kMaxFrameRate);
}

TEST(Platform, DesktopBuildsReportTheirOperatingSystem) {
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(DefaultAppServices().PlatformName(), "Linux");
#endif
    EXPECT_EQ(PlatformName(Platform::IOS), "iOS");
    EXPECT_EQ(PlatformName(Platform::MacOS), "macOS");
}

}  // namespace
}  // namespace gf
