/*
 * Joins the native-ad interface to the load and disposal logic shared by the offline social ads.
 * Loading and disposing pass straight to that base, which calls back into OwnerPresent and
 * OnFilled when an answer comes due. The texts are read from the ad's own copy of a promotion and
 * are empty until a load has filled.
 */
#pragma once

#include <array>
#include <memory>

#include "platform/ads/OfflineAdSetup.h"
#include "platform/ads/OfflineSocialAd.h"
#include "platform/ads/SocialAdNetwork.h"
#include "platform/base/Handle.h"

namespace gf {

class SceneObject;

/// An offline native ad: one of the house promotions, drawn when the load fills.
class OfflineNativeAd : public SocialNativeAd,
                        public OfflineSocialAd,
                        public std::enable_shared_from_this<OfflineNativeAd> {
public:
    explicit OfflineNativeAd(OfflineAdRuntime& runtime) : OfflineSocialAd(runtime, "nativeAd") {}

    void RegisterForImpressions(SceneObject& panel, const std::vector<Button*>& clickable) override;
    void SetCallbacks(SocialAdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void Load() override { StartLoad(); }
    std::string Title() const override { return promotion_.title; }
    std::string SocialContext() const override { return promotion_.socialContext; }
    std::string CallToAction() const override { return promotion_.callToAction; }
    std::string ImageUrl(NativeImage which) const override;
    std::shared_ptr<PendingImage> FetchImage(NativeImage which) override;
    void StoreImage(NativeImage which, TexturePtr image) override;
    TexturePtr LoadedImage(NativeImage which) const override;
    void BindAdChoices(Image& view) override;
    void Dispose() override { MarkDisposed(); }
    // Live means not disposed; it does not mean loaded.
    bool IsLive() const override { return !Disposed(); }

private:
    // An ad that was never registered counts as present, so loading before registration works.
    bool OwnerPresent() const override { return !registered_ || static_cast<bool>(panel_); }
    void OnFilled() override;
    void Clicked();

    HousePromotion promotion_;
    // Indexed by the numeric value of NativeImage, so a new kind of image needs a larger array.
    std::array<TexturePtr, 3> images_;
    // Tells a panel that has gone from one that was never given.
    bool registered_ = false;
    Ref<SceneObject> panel_;
};

}  // namespace gf
