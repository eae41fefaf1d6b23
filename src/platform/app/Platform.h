#pragma once

#include <cstdint>
#include <string_view>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace gf {

/// What the game runs on, as the game's platform query reports it.
enum class Platform : std::uint8_t { Android, IOS, Linux, Windows, MacOS, Headless };

/// "Android", "iOS", "Linux", "Windows", "macOS" or "Headless".
std::string_view PlatformName(Platform platform);

/// The operating system this binary was built for.
constexpr Platform BuildPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return Platform::IOS;
#elif defined(__APPLE__)
    return Platform::MacOS;
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__linux__)
    return Platform::Linux;
#else
    return Platform::Headless;
#endif
}

}  // namespace gf
