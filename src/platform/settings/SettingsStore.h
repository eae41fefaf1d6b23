#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gf {

/// Persistent key → integer storage for progress and options (unlocked levels, coins, volume).
/// Keys are arbitrary byte strings, compared byte for byte. Implementations are used from the
/// main thread only and never throw or crash on bad stored data: a value that cannot be read
/// behaves as if the key were absent.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// The value stored under key, or defaultValue when the key is absent or its stored value
    /// is unusable (not an integer, outside the 32-bit range).
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    /// Stores value under key, replacing any previous value. Persistent stores commit the write
    /// before returning, so it survives the process being killed right afterwards.
    virtual void SetInt(std::string_view key, int value) = 0;
    /// True when GetInt would return a stored value rather than the default.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Makes every write so far durable against a power loss, not just a process crash.
    virtual void Flush() = 0;
    /// Every readable entry, sorted by key (byte order), for trace output.
    virtual std::vector<std::pair<std::string, int>> AllEntries() const = 0;
};

}  // namespace gf
