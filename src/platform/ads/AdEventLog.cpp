/*
 * Appends ad events to a growing list and copies out its tail on request, so a reader can remember
 * a count and later ask for what came after it.
 */
#include "platform/ads/AdEventLog.h"

#include "platform/base/Log.h"

namespace gf {

void AdEventLog::Add(double realTime, std::string network, std::string kind, std::string outcome) {
    // The debug line is built first because the strings are moved from on the next line.
    LogDebug("ad: " + network + " " + kind + " " + outcome);
    events_.push_back({realTime, std::move(network), std::move(kind), std::move(outcome)});
}

std::vector<AdEvent> AdEventLog::Since(std::size_t first) const {
    if (first >= events_.size()) return {};
    // With five events, a first of 2 copies events 2, 3 and 4.
    return {events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end()};
}

}  // namespace gf
