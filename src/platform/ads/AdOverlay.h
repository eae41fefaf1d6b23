#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/base/Handle.h"
#include "platform/render/Texture.h"

namespace gf {

class Button;
class SceneObject;
class Slider;
class Text;
class World;

/// What the offline networks draw: banner strips and one full-screen ad at a time, on a
/// canvas of their own above every screen, kept across scene loads. Built from the engine's
/// widgets, so headless runs have the same objects and scripted taps reach the same buttons.
class AdOverlay {
public:
    /// How a full-screen ad may end.
    struct FullScreen {
        std::string network;  ///< shown in the corner, as a real ad names its network
        std::string headline;
        std::string body;
        TexturePtr picture;
        /// Seconds before the close button shows (interstitials).
        double closeAfter = 3.0;
        /// A video's length: above 0 shows a progress bar and a close button from the start;
        /// closing before the end is a skip.
        double videoSeconds = 0.0;
        std::function<void(ShowResult)> onClosed;
    };

    explicit AdOverlay(World& world) : world_(world) {}

    void ShowBanner(const std::string& instanceName, BannerSize size, BannerPosition position, float verticalMargin,
                    const std::string& caption);
    /// False when there was no banner of that name.
    bool RemoveBanner(const std::string& instanceName);
    bool HasBanner(const std::string& instanceName) const;

    /// False (and nothing shown) while another full-screen ad is up.
    bool ShowFullScreen(FullScreen ad);
    bool FullScreenShowing() const;
    /// Advances the close-button delay and the video's progress by real time; a video that
    /// has played to its end closes as finished.
    void Update(double realSeconds);
    /// Closes the full-screen ad as its close button does.
    void Close();

private:
    SceneObject& Root();
    void BuildFullScreen(const FullScreen& ad);

    World& world_;
    Ref<SceneObject> root_;
    std::map<std::string, Ref<SceneObject>> banners_;
    Ref<SceneObject> fullScreen_;
    Ref<SceneObject> closeButton_;
    Ref<Slider> progress_;
    Ref<Text> countdown_;
    FullScreen current_;
    double shownFor_ = 0.0;
};

}  // namespace gf
