#pragma once

#include <string_view>

#include "platform/scene/WorldService.h"

namespace gf {

/// What the game asks of the application around it. Added to the world under this interface
/// (world.AddService<AppServices>(std::make_unique<DefaultAppServices>(...))) and found with
/// world.GetService<AppServices>(). The host loop reads the flags it sets.
class AppServices : public WorldService {
public:
    /// Asks the host to end the application after the current frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;

    /// Hands `url` to the system's link handler (browser or app store) as one argument, never
    /// through a shell. Only links that IsOpenableUrl accepts (https, and the store scheme) are
    /// opened; others are refused with a warning. True when the link was handed on.
    virtual bool OpenUrl(std::string_view url) = 0;
    /// The app store's link scheme ("market"), which the game's data names. A scheme that
    /// IsAcceptableStoreScheme refuses is ignored with a warning; empty allows none.
    virtual void SetStoreScheme(std::string_view scheme) = 0;

    /// Whether the screen may dim and lock while the game runs (false: it never sleeps).
    virtual void SetScreenSleep(bool allowed) = 0;
    virtual bool ScreenSleepAllowed() const = 0;

    /// Frames per second the host aims for; 0 or below means the platform default (-1).
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int TargetFrameRate() const = 0;

    /// "Android", "iOS", "Linux", "Windows", "macOS" or "Headless".
    virtual std::string_view PlatformName() const = 0;
    /// Whether the device has a back key. Every build has one (Escape on desktop).
    virtual bool HasBackKey() const = 0;
};

}  // namespace gf
