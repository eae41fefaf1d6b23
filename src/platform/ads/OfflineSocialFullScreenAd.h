/*
 * Joins the ad interface that the game calls to the slot-based loading of OfflineSocialAd, with
 * one flag choosing between interstitial and rewarded video. Disposal outranks the slot: a
 * disposed ad reports not loaded even when its load has filled.
 */
#pragma once

#include "platform/ads/OfflineSocialAd.h"
#include "platform/ads/SocialAdNetwork.h"
#include "platform/base/Handle.h"

namespace gf {

class SceneObject;

/// An offline social interstitial, or a rewarded video when `rewarded`.
class OfflineSocialFullScreenAd : public SocialFullScreenAd, public OfflineSocialAd {
public:
    OfflineSocialFullScreenAd(OfflineAdRuntime& runtime, bool rewarded)
        : OfflineSocialAd(runtime, rewarded ? "rewardedVideo" : "interstitial"), rewarded_(rewarded) {}

    void RegisterWith(const SceneObject& owner) override;
    void SetCallbacks(SocialAdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void Load() override { StartLoad(); }
    bool IsLoaded() const override { return !Disposed() && slot_.Ready(); }
    bool Show() override;
    void Dispose() override { MarkDisposed(); }
    bool IsLive() const override { return !Disposed(); }

private:
    // An ad never registered counts as having its owner. The flag is needed because an empty
    // owner_ alone cannot tell that case from an owner that is gone.
    bool OwnerPresent() const override { return !registered_ || static_cast<bool>(owner_); }

    bool rewarded_;
    bool registered_ = false;
    Ref<const SceneObject> owner_;
};

}  // namespace gf
