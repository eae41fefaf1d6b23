/*
 * Tests which links the application may open and how the host services keep their settings. A link
 * first passes the URL rules, which accept https and at most one configured store scheme; only
 * then does it reach the opener, whose answer becomes the result of OpenUrl. The store scheme is
 * itself checked when set, so configuration can't widen the rules to web, file or script links.
 * The remaining tests cover the headless host, where links are recorded without an opener being
 * supplied, and the platform names.
 */
#include <gtest/gtest.h>

#include "platform/app/DefaultAppServices.h"
#include "platform/app/UrlPolicy.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

TEST(UrlPolicy, OpensHttpsAndTheConfiguredStoreSchemeOnly) {
    // Schemes match regardless of letter case, and a query or fragment is allowed.
    for (const char* url :
         {"https://example.com/dev?id=7#top", "HTTPS://Example.com", "market://details?id=com.example.game",
          "MARKET://details?id=x", "https://play.example.com/store/apps/dev?id=1"}) {
        EXPECT_TRUE(IsOpenableUrl(url, "market")) << url;
    }
    // The refusals cover different rules: a scheme that is neither https nor the configured one, a
    // missing host or missing slashes, a user name before the host, and spaces, control
    // characters, quotes or shell symbols anywhere in the link.
    for (const char* url : {"",
                            "http://example.com",
                            "file:///etc/passwd",
                            "javascript:alert(1)",
                            "; rm -rf ~",
                            "example.com",
                            "https://",
                            "https:example.com",
                            "https://user@evil.example",
                            "ftp://example.com",
                            "https://example.com/a b",
                            "https://example.com/\n",
                            "https://exa\"mple.com",
                            "https://example.com/|sh",
                            "https://example.com/$(reboot)`",
                            "intent://scan/#Intent;scheme=zxing;end",
                            ":https://x",
                            "data:text/html,hi",
                            "market:details",
                            "market://",
                            "itms-apps://itunes.example.com/app/id123",
                            "amzn://apps/android?p=com.example.game"}) {
        EXPECT_FALSE(IsOpenableUrl(url, "market")) << url;
    }
    // At 3020 characters this link breaks no rule but the length limit.
    EXPECT_FALSE(IsOpenableUrl("https://example.com/" + std::string(3000, 'a'), "market"));
    // The explicit length of 16 keeps the zero byte and the x after it inside the view. Built from
    // the bare literal, the view would end after 14 characters and hold an acceptable link.
    EXPECT_FALSE(IsOpenableUrl(std::string_view("https://a.com/\0x", 16), "market"));
    // Without a store scheme only https opens.
    EXPECT_FALSE(IsOpenableUrl("market://details?id=x", ""));
    EXPECT_TRUE(IsOpenableUrl("itms-apps://itunes.example.com/app/id123", "itms-apps"));
}

TEST(UrlPolicy, StoreSchemeIsNeverAWebFileOrScriptScheme) {
    for (const char* scheme : {"market", "itms-apps", "amzn"}) EXPECT_TRUE(IsAcceptableStoreScheme(scheme)) << scheme;
    // Besides the reserved schemes, in either letter case, this refuses malformed ones: empty, not
    // starting with a letter, or containing a space or colon.
    for (const char* scheme : {"", "http", "HTTPS", "file", "javascript", "data", "intent", "content", "1market",
                               "mar ket", "market:", "-x"}) {
        EXPECT_FALSE(IsAcceptableStoreScheme(scheme)) << scheme;
    }
    // A data file naming "file" as the store scheme opens no file links.
    EXPECT_FALSE(IsOpenableUrl("file:///etc/passwd", "file"));
}

TEST(DefaultAppServices, OpenUrlHandsOnlyAcceptedLinksToTheOpenerAsOneArgument) {
    std::vector<std::string> handed;
    bool systemAccepts = true;
    DefaultAppServices app(Platform::Linux, [&](const std::string& url) {
        // Recording the link before answering shows that a link the system then declines was still
        // handed over.
        handed.push_back(url);
        return systemAccepts;
    });
    EXPECT_TRUE(app.OpenUrl("https://example.com/a?b=1&c=2"));
    EXPECT_FALSE(app.OpenUrl("market://details?id=x"));  // no store scheme configured yet
    app.SetStoreScheme("market");
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    systemAccepts = false;
    EXPECT_FALSE(app.OpenUrl("market://details?id=x"));
    // Five calls were not all passed on: the market link before its scheme was set and the file
    // link never reached the opener. The declined market link did, and OpenedUrls lists it too, so
    // that list holds links handed over, not links that succeeded.
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.com/a?b=1&c=2", "market://details?id=x"}));
    EXPECT_EQ(app.OpenedUrls(), handed);

    app.SetStoreScheme("javascript");  // refused: store links close again
    EXPECT_FALSE(app.OpenUrl("market://details?id=x"));
    EXPECT_FALSE(app.OpenUrl("javascript://alert(1)"));
}

TEST(DefaultAppServices, HeadlessRecordsLinksAndKeepsTheHostFlags) {
    World world;
    // Registered under the interface, which is how GetService finds it; reading OpenedUrls below
    // needs the cast back to the concrete type.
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
    // Zero falls back to -1, the value reported before any rate was set, while an excessive rate
    // is cut to the maximum instead of being refused.
    app.SetTargetFrameRate(0);
    EXPECT_EQ(app.TargetFrameRate(), -1);
    app.SetTargetFrameRate(1'000'000);
    EXPECT_EQ(app.TargetFrameRate(), DefaultAppServices::kMaxFrameRate);
}

TEST(Platform, DesktopBuildsReportTheirOperatingSystem) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Android also defines __linux__, hence the second condition in the guard above. The two
    // checks below it name a platform by its enum value and so hold on any host.
    EXPECT_EQ(DefaultAppServices().PlatformName(), "Linux");
#endif
    EXPECT_EQ(PlatformName(Platform::IOS), "iOS");
    EXPECT_EQ(PlatformName(Platform::MacOS), "macOS");
}

}  // namespace
}  // namespace gf
