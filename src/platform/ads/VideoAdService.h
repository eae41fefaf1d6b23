#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace gf {

/// A video ad service that starts itself from its own configuration and shows videos by
/// placement. Called on the main thread; the result callback arrives there too.
class VideoAdService {
public:
    virtual ~VideoAdService() = default;

    /// The default placement (skippable videos, used as interstitials).
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;

    virtual bool IsReady(const std::string& placement) const = 0;
    /// `onResult` reports Finished, Skipped or Failed once the video is over.
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
};

}  // namespace gf
