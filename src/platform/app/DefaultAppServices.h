#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app/AppServices.h"
#include "platform/app/Platform.h"

namespace gf {

/// The application services of both builds. The link opener is injected: the window build
/// passes SDL's URL opener; without one (headless) accepted links are logged and recorded,
/// never opened.
class DefaultAppServices final : public AppServices {
public:
    /// Opens an accepted link; returns whether the system took it.
    using UrlOpener = std::function<bool(const std::string& url)>;

    static constexpr int kDefaultFrameRate = -1;
    static constexpr int kMaxFrameRate = 1000;

    explicit DefaultAppServices(Platform platform = BuildPlatform(), UrlOpener opener = {});

    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    bool OpenUrl(std::string_view url) override;
    void SetStoreScheme(std::string_view scheme) override;
    void SetScreenSleep(bool allowed) override { screenSleepAllowed_ = allowed; }
    bool ScreenSleepAllowed() const override { return screenSleepAllowed_; }
    /// Also caps absurd rates at kMaxFrameRate.
    void SetTargetFrameRate(int framesPerSecond) override;
    int TargetFrameRate() const override { return targetFrameRate_; }
    std::string_view PlatformName() const override { return gf::PlatformName(platform_); }
    bool HasBackKey() const override { return true; }

    /// Every link accepted so far, in order, whether or not an opener took it.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

private:
    Platform platform_;
    UrlOpener opener_;
    std::string storeScheme_;
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
    bool screenSleepAllowed_ = true;
    int targetFrameRate_ = kDefaultFrameRate;
};

}  // namespace gf
