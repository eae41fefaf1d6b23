#pragma once

#include <map>
#include <string>

#include "platform/ads/AdLoadSlot.h"
#include "platform/ads/VideoAdService.h"

namespace gf {

struct OfflineAdRuntime;

/// The video service without a network: it keeps one video loading or loaded per placement
/// (the default one and the rewarded one), each filled by the configured rate after the
/// configured latency, and loads the next as soon as one has been shown or has failed.
class OfflineVideoAdService : public VideoAdService {
public:
    static constexpr double kRetrySeconds = 30.0;

    explicit OfflineVideoAdService(OfflineAdRuntime& runtime);

    bool IsReady() const override;
    void Show() override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;

    /// Once a frame: answers the loads that are due and requests the next ones.
    void Pump();

private:
    AdLoadSlot* SlotOf(const std::string& placement);

    OfflineAdRuntime& runtime_;
    struct Placement {
        AdLoadSlot slot;
        /// A failed load is retried only after a pause, as a real service backs off.
        double retryAt = 0.0;
    };
    std::map<std::string, Placement> slots_;
};

}  // namespace gf
