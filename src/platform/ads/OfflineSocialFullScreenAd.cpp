/*
 * Puts a loaded ad on the shared overlay and reports the impression as soon as it has been handed
 * over.
 */
#include "platform/ads/OfflineSocialFullScreenAd.h"

#include "platform/ads/OfflineAdRuntime.h"
#include "platform/scene/SceneObject.h"

namespace gf {

void OfflineSocialFullScreenAd::RegisterWith(const SceneObject& owner) {
    registered_ = true;
    owner_ = Ref<const SceneObject>(owner);
}

bool OfflineSocialFullScreenAd::Show() {
    // A busy overlay fails the call before Take, so the loaded ad stays in its slot.
    if (!IsLoaded() || runtime_.overlay.FullScreenShowing()) {
        Record("show failed: not loaded");
        return false;
    }
    slot_.Take();
    AdOverlay::FullScreen ad = runtime_.NextCreative("Social network", rewarded_);
    // Captures the runtime and the kind, not this, so closing works even after the ad object is
    // gone.
    ad.onClosed = [&runtime = runtime_, kind = kind_](ShowResult result) {
        runtime.Record("social", kind, std::string("closed ") + ShowResultName(result));
    };
    runtime_.overlay.ShowFullScreen(std::move(ad));
    Record("shown");
    if (callbacks_.impression) callbacks_.impression();
    return true;
}

}  // namespace gf
