/*
 * Writes prefixed lines to standard error, one whole line at a time under a shared lock. The info,
 * debug and warning calls all end in WriteLine. A misuse report goes to the installed handler if
 * there is one; otherwise it is written as an error and, unless NDEBUG is defined, ends the
 * process.
 */
#include "platform/base/Log.h"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>
#include <string>

namespace gf {
namespace {
/// Lines come from the main thread and from the settings writer; each is written whole.
std::mutex& OutputMutex() {
    static std::mutex mutex;
    return mutex;
}

void WriteLine(std::string_view prefix, std::string_view message) {
    std::lock_guard lock(OutputMutex());
    std::cerr << prefix << message << '\n';
}

MisuseHandler& CurrentMisuseHandler() {
    static MisuseHandler handler;
    return handler;
}
}  // namespace

void LogInfo(std::string_view message) { WriteLine("info: ", message); }

bool DebugLogEnabled() {
    // Read once, at the first call: changing the environment later in the run has no effect.
    static const bool enabled = std::getenv("GRIDFIRE_DEBUG") != nullptr;
    return enabled;
}

void LogDebug(std::string_view message) {
    if (DebugLogEnabled()) WriteLine("debug: ", message);
}

void LogWarning(std::string_view message) { WriteLine("warning: ", message); }

void LogWarningOnce(std::string_view message) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> seen;
    {
        // Guards the set alone and is released before LogWarning takes the output lock, so the two
        // are not held together.
        std::lock_guard lock(mutex);
        if (!seen.insert(std::string(message)).second) return;
    }
    LogWarning(message);
}

void ReportMisuse(std::string_view message) {
    if (auto& handler = CurrentMisuseHandler()) {
        handler(message);
        return;
    }
    WriteLine("error: ", message);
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
