#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/render/Texture.h"

namespace gf {

class Button;
class Image;
class SceneObject;

/// A social-network interstitial or rewarded video. Every call and callback is on the main
/// thread. A disposed ad does nothing and calls nothing back.
class SocialFullScreenAd {
public:
    virtual ~SocialFullScreenAd() = default;
    /// Ties the ad to the object that shows it; the ad stops when that object is gone.
    virtual void RegisterWith(const SceneObject& owner) = 0;
    virtual void SetCallbacks(SocialAdCallbacks callbacks) = 0;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded ad; false when there is none to show.
    virtual bool Show() = 0;
    virtual void Dispose() = 0;
    virtual bool IsLive() const = 0;
};

/// The images a native ad carries.
enum class NativeImage { Icon, Cover, AdChoices };

/// An image being fetched from its URL; polled until Done.
class PendingImage {
public:
    virtual ~PendingImage() = default;
    virtual bool Done() const = 0;
    /// The image, or null when it could not be fetched. Only meaningful once Done.
    virtual TexturePtr Result() const = 0;
};

/// A social-network native ad: texts and image URLs once loaded, the images as the panel
/// fetches them. Main thread only.
class SocialNativeAd {
public:
    virtual ~SocialNativeAd() = default;
    /// Counts impressions while `panel` is shown; `clickable` are the only elements that open
    /// the ad.
    virtual void RegisterForImpressions(SceneObject& panel, const std::vector<Button*>& clickable) = 0;
    virtual void SetCallbacks(SocialAdCallbacks callbacks) = 0;
    virtual void Load() = 0;

    virtual std::string Title() const = 0;
    virtual std::string SocialContext() const = 0;
    virtual std::string CallToAction() const = 0;
    virtual std::string ImageUrl(NativeImage which) const = 0;

    /// Starts fetching one image from its URL.
    virtual std::shared_ptr<PendingImage> FetchImage(NativeImage which) = 0;
    /// Keeps a fetched image with the ad; LoadedImage returns it from then on.
    virtual void StoreImage(NativeImage which, TexturePtr image) = 0;
    /// The image once fetched and stored, else null.
    virtual TexturePtr LoadedImage(NativeImage which) const = 0;
    /// Lets `view` show the network's information mark for this ad.
    virtual void BindAdChoices(Image& view) = 0;

    virtual void Dispose() = 0;
    virtual bool IsLive() const = 0;
};

/// An ads SDK for interstitials, rewarded videos and native ads.
class SocialAdNetwork {
public:
    virtual ~SocialAdNetwork() = default;
    virtual std::shared_ptr<SocialFullScreenAd> CreateInterstitial(const std::string& placementId) = 0;
    virtual std::shared_ptr<SocialFullScreenAd> CreateRewardedVideo(const std::string& placementId) = 0;
    virtual std::shared_ptr<SocialNativeAd> CreateNativeAd(const std::string& placementId) = 0;
};

}  // namespace gf
