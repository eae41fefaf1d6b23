#include "platform/base/Log.h"

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

namespace gf {
namespace {
MisuseHandler& CurrentMisuseHandler() {
    static MisuseHandler handler;
    return handler;
}
}  // namespace

void LogInfo(std::string_view message) { std::cerr << "info: " << message << '\n'; }

void LogDebug(std::string_view message) {
    static const bool enabled = std::getenv("GRIDFIRE_DEBUG") != nullptr;
    if (enabled) std::cerr << "debug: " << message << '\n';
}

void LogWarning(std::string_view message) { std::cerr << "warning: " << message << '\n'; }

void LogWarningOnce(std::string_view message) {
    static std::set<std::string, std::less<>> seen;
    if (seen.insert(std::string(message)).second) LogWarning(message);
}

void ReportMisuse(std::string_view message) {
    if (auto& handler = CurrentMisuseHandler()) {
        handler(message);
        return;
    }
    std::cerr << "error: " << message << '\n';
#ifndef NDEBUG
    std::abort();
#endif
}

MisuseHandler SetMisuseHandler(MisuseHandler handler) {
    MisuseHandler previous = std::move(CurrentMisuseHandler());
    CurrentMisuseHandler() = std::move(handler);
    return previous;
}

}  // namespace gf
