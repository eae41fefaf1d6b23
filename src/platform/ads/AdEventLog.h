#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gf {

/// One ad request or event: which network ("banner", "video", "social", "house" for the
/// game's own panels), what kind of ad, and what happened.
struct AdEvent {
    double realTime = 0.0;
    std::string network;
    std::string kind;
    std::string outcome;
};

/// The ad requests and events of a run, in order. Main thread only.
class AdEventLog {
public:
    void Add(double realTime, std::string network, std::string kind, std::string outcome);
    const std::vector<AdEvent>& Events() const { return events_; }
    /// The events from `first` on (empty when there are none).
    std::vector<AdEvent> Since(std::size_t first) const;

private:
    std::vector<AdEvent> events_;
};

}  // namespace gf
