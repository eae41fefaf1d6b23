/*
 * Takes a database and its journal files out of use by renaming them as a set. One free name is
 * chosen for the whole set before anything moves; the main file then goes first and the companions
 * follow. File system errors end in an empty result, not an exception.
 */
#include "platform/settings/MoveAside.h"

#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

namespace gf {
namespace {
namespace fs = std::filesystem;

constexpr std::array<const char*, 2> kCompanionSuffixes = {"-wal", "-shm"};

// Appends to the raw name; the path operator '/' would add a directory level instead.
fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.native() + suffix); }

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return text.data();
}

// Links are not followed, so even a dangling one counts as taken. Companion names are checked too,
// because a POSIX rename silently replaces an existing target.
bool Taken(const fs::path& candidate) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(candidate, ec))) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(fs::symlink_status(WithSuffix(candidate, suffix), ec))) return true;
    }
    return false;
}

fs::path FreeQuarantineName(const fs::path& dbFile) {
    const fs::path base = WithSuffix(dbFile, ".corrupt-" + UtcTimestamp());
    fs::path candidate = base;
    // Each try starts from base, so a third move within one second ends in "-3", not "-2-3".
    for (int n = 2; Taken(candidate); ++n) candidate = WithSuffix(base, "-" + std::to_string(n));
    return candidate;
}
}  // namespace

std::optional<fs::path> MoveDatabaseAside(const fs::path& dbFile) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(dbFile, ec))) return std::nullopt;
    const fs::path target = FreeQuarantineName(dbFile);
    fs::rename(dbFile, target, ec);
    if (ec) return std::nullopt;
    bool allMoved = true;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(dbFile, suffix);
        // A missing companion is normal and does not count as a failure.
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, WithSuffix(target, suffix), ec);
        // The loop goes on, so one stuck companion does not keep the other from moving.
        if (ec) allMoved = false;
    }
    if (!allMoved) return std::nullopt;
    return target;
}

}  // namespace gf
