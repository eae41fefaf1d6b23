#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace gf {

/// The standard 320x50 strip, or the adaptive one as wide as the screen.
enum class BannerSize : std::uint8_t { Standard, Adaptive };
/// Where a banner sits on the screen.
enum class BannerPosition : std::uint8_t { TopCenter, BottomCenter };
/// How a video shown by placement ended.
enum class ShowResult : std::uint8_t { Finished, Skipped, Failed };

const char* ShowResultName(ShowResult result);

/// A banner-network event: its name ("onAdLoaded", "onAdClosed", "onRewarded", ...) and a
/// message string. It may be called on a thread of the network's own.
using AdEventHandler = std::function<void(const std::string& event, const std::string& message)>;

/// The callbacks of a social-network ad, all called on the main thread.
struct SocialAdCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void()> impression;
    std::function<void()> clicked;
};

}  // namespace gf
