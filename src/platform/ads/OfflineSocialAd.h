#pragma once

#include <string>

#include "platform/ads/AdLoadSlot.h"
#include "platform/ads/AdTypes.h"

namespace gf {

struct OfflineAdRuntime;

/// What every offline social ad shares: its load and its callbacks.
class OfflineSocialAd {
public:
    OfflineSocialAd(OfflineAdRuntime& runtime, std::string kind) : runtime_(runtime), kind_(std::move(kind)) {}
    virtual ~OfflineSocialAd() = default;

    /// Answers the load when it is due (main thread, once a frame).
    void Pump();

protected:
    void StartLoad();
    bool Disposed() const { return disposed_; }
    void MarkDisposed();
    /// Whoever the ad was registered with is still there (always true when it never was).
    virtual bool OwnerPresent() const = 0;
    /// Called once the load has filled, before the loaded callback.
    virtual void OnFilled() {}
    void Record(const std::string& outcome);

    OfflineAdRuntime& runtime_;
    std::string kind_;
    SocialAdCallbacks callbacks_;
    AdLoadSlot slot_;

private:
    bool disposed_ = false;
};

}  // namespace gf
