/*
 * Carries a social ad from request to answer, logging each step. StartLoad makes the request and
 * Pump, run each frame, delivers the outcome; after disposal both do nothing.
 */
#include "platform/ads/OfflineSocialAd.h"

#include "platform/ads/OfflineAdRuntime.h"

namespace gf {

void OfflineSocialAd::Record(const std::string& outcome) { runtime_.Record("social", kind_, outcome); }

void OfflineSocialAd::StartLoad() {
    if (disposed_) return;
    const OfflineFill& fill = runtime_.setup.social;
    const bool started = slot_.Request(runtime_.now, fill.latencySeconds, fill.fillRate, runtime_.random);
    Record(started ? "requested" : "already loading or loaded");
}

void OfflineSocialAd::MarkDisposed() {
    // Repeated disposal is logged once.
    if (disposed_) return;
    disposed_ = true;
    Record("disposed");
}

void OfflineSocialAd::Pump() {
    bool filled = false;
    if (disposed_ || !slot_.Answer(runtime_.now, filled)) return;
    // Checked before the fill result, so when the owner is gone neither the loaded nor the failed
    // callback runs.
    if (!OwnerPresent()) {
        Record("dropped: its object is gone");
        return;
    }
    if (!filled) {
        Record("failed: no fill");
        if (callbacks_.failed) callbacks_.failed("no fill");
        return;
    }
    OnFilled();
    Record("loaded");
    if (callbacks_.loaded) callbacks_.loaded();
}

}  // namespace gf
