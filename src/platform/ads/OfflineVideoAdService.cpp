/*
 * Keeps a slot per configured placement and drives them all from Pump, which first answers a due
 * load and then requests the next. Show takes a ready slot and hands a video to the overlay; the
 * result comes back through the overlay's close callback. Refilling is left to the next Pump, so
 * Show never requests a load itself.
 */
#include "platform/ads/OfflineVideoAdService.h"

#include "platform/ads/OfflineAdRuntime.h"

namespace gf {
namespace {
constexpr const char* kNetwork = "video";
}  // namespace

OfflineVideoAdService::OfflineVideoAdService(OfflineAdRuntime& runtime) : runtime_(runtime) {
    // Indexing creates the entry. No other placements are added later, so an unknown name is never
    // ready and its Show fails.
    slots_[runtime.setup.videoPlacement];
    slots_[runtime.setup.rewardedPlacement];
}

AdLoadSlot* OfflineVideoAdService::SlotOf(const std::string& placement) {
    const auto found = slots_.find(placement);
    return found == slots_.end() ? nullptr : &found->second.slot;
}

bool OfflineVideoAdService::IsReady() const { return IsReady(runtime_.setup.videoPlacement); }

bool OfflineVideoAdService::IsReady(const std::string& placement) const {
    const auto found = slots_.find(placement);
    return found != slots_.end() && found->second.slot.Ready();
}

void OfflineVideoAdService::Show() { Show(runtime_.setup.videoPlacement, {}); }

void OfflineVideoAdService::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    AdLoadSlot* slot = SlotOf(placement);
    const bool rewarded = placement == runtime_.setup.rewardedPlacement;
    if (!slot || !slot->Ready() || runtime_.overlay.FullScreenShowing()) {
        runtime_.Record(kNetwork, placement, "show failed: not ready");
        // A refusal is reported from inside Show itself, before it returns, unlike the result of a
        // video that was shown.
        if (onResult) onResult(ShowResult::Failed);
        return;
    }
    slot->Take();
    AdOverlay::FullScreen ad = runtime_.NextCreative("Video service", rewarded);
    // Captures this, so the service must outlive a video that is still on screen.
    ad.onClosed = [this, placement, onResult = std::move(onResult)](ShowResult result) {
        runtime_.Record(kNetwork, placement, ShowResultName(result));
        if (onResult) onResult(result);
    };
    runtime_.overlay.ShowFullScreen(std::move(ad));
    runtime_.Record(kNetwork, placement, "shown");
}

void OfflineVideoAdService::Pump() {
    const OfflineFill& fill = runtime_.setup.video;
    for (auto& [placement, entry] : slots_) {
        bool filled = false;
        if (entry.slot.Answer(runtime_.now, filled)) {
            runtime_.Record(kNetwork, placement, filled ? "loaded" : "failed: no fill");
            // With a pause of 30 seconds, a load that fails at 100.0 is not requested again until
            // 130.0.
            if (!filled) entry.retryAt = runtime_.now + kRetrySeconds;
        }
        // The small tolerance lets a frame that lands on retryAt count as due despite rounding in
        // the summed time. A fresh entry has retryAt 0, so its first request goes out at once.
        if (runtime_.now + 1e-9 < entry.retryAt) continue;
        if (entry.slot.Request(runtime_.now, fill.latencySeconds, fill.fillRate, runtime_.random)) {
            runtime_.Record(kNetwork, placement, "requested");
        }
    }
}

}  // namespace gf
