#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gf {

/// Development log lines: they carry no behaviour and go to standard error.
void LogInfo(std::string_view message);
/// Debug-console lines for development, printed only when GRIDFIRE_DEBUG is set.
void LogDebug(std::string_view message);
/// Whether LogDebug prints: a line that costs work to build is built only then.
bool DebugLogEnabled();
void LogWarning(std::string_view message);
/// Logs a warning only the first time this exact text is seen in the run.
void LogWarningOnce(std::string_view message);

/// A programming error (a message sent with the wrong argument kind, a hook misused).
/// The call that caused it is skipped. Debug builds abort unless a handler is installed;
/// release builds log it. Tests install a handler to observe misuse without aborting.
void ReportMisuse(std::string_view message);
using MisuseHandler = std::function<void(std::string_view)>;
/// Installs a handler for misuse reports; returns the previous one. Empty restores the default.
MisuseHandler SetMisuseHandler(MisuseHandler handler);

}  // namespace gf
