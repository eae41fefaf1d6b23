/*
 * Filters links through the URL policy before they reach the injected opener, and keeps the
 * accepted ones in a list. The store scheme set here feeds that same check, so store links are
 * refused until a valid scheme has been set. Refusals are logged in a shortened, printable form.
 */
#include "platform/app/DefaultAppServices.h"

#include <algorithm>

#include "platform/app/UrlPolicy.h"
#include "platform/base/Log.h"

namespace gf {
namespace {
// A refused link as it can be shown in a log line: printable and short.
std::string Printable(std::string_view url) {
    constexpr std::size_t kShown = 120;
    std::string shown(url.substr(0, kShown));
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    if (url.size() > kShown) shown += "...";
    return shown;
}
}  // namespace

DefaultAppServices::DefaultAppServices(Platform platform, UrlOpener opener)
    : platform_(platform), opener_(std::move(opener)) {}

bool DefaultAppServices::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url, storeScheme_)) {
        LogWarning("refused to open link \"" + Printable(url) + "\": only https and app-store links are opened");
        return false;
    }
    // Recorded before the opener runs, so a link that the system then turns down is still listed.
    openedUrls_.emplace_back(url);
    if (!opener_) {
        LogInfo("link not opened without a window: " + openedUrls_.back());
        return true;
    }
    if (opener_(openedUrls_.back())) return true;
    LogWarning("the system could not open link \"" + Printable(url) + "\"");
    return false;
}

void DefaultAppServices::SetStoreScheme(std::string_view scheme) {
    if (!scheme.empty() && !IsAcceptableStoreScheme(scheme)) {
        LogWarning("\"" + Printable(scheme) + "\" is no app-store scheme; store links stay closed");
        // Clearing the scheme also drops one set earlier, so a refused value never leaves the old
        // scheme in force.
        scheme = {};
    }
    storeScheme_ = scheme;
}

void DefaultAppServices::SetTargetFrameRate(int framesPerSecond) {
    // For example 0 becomes -1, 60 stays 60 and 5000 becomes 1000.
    targetFrameRate_ = framesPerSecond <= 0 ? kDefaultFrameRate : std::min(framesPerSecond, kMaxFrameRate);
}

}  // namespace gf
